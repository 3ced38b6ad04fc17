// A page whose opening actions go on to another page: the page asked for takes its place, shows
// as its own records say (cut to its shape, maximised, framed), and answers the user's clicks.
// The page passed over never shows and its window state never reaches the window manager.

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "shell/MainWindow.h"
#include "shell/PageMedia.h"
#include "support/MediaFixtures.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/DeferredInput.h"
#include "windows/PageTransitionCanvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr QSize kPage(400, 300);
// Where each page's hot spot stands in its client area, in pixels; the start page's stands apart,
// so that the click on the page asked for makes no double click with the click that left it.
constexpr QRect kHotSpot(160, 140, 100, 20);
constexpr QRect kStartHotSpot(40, 250, 100, 20);

QString jump(const QString& name) {
    return "jump***Sepa***" + name;
}

// The page's hot spot, running `script` when clicked.
QString hotSpot(const QString& script, QRect at = kHotSpot) {
    return record({"obj2", "1", "Go", QString::number(at.x() * 15), QString::number(at.y() * 15),
                   QString::number(at.height() * 15), QString::number(at.width() * 15), script, "1",
                   "", "65535", "0", "0**qk**0", ""});
}

// A page of the row: its number, name, colour, window-state code, window kind and opening
// actions. A page without opening actions has no record for them, and keeps those of the page
// before it, as stored discs do.
struct JumpPage {
    const char* number;
    const char* name;
    int colour;
    const char* state;
    const char* kind;
    const char* opens = nullptr;
};

struct JumpRow {
    const char* name;
    // The pages besides the start page, the shaped page "Shaped" and the page "Home".
    std::vector<JumpPage> pages;
    // The start page's opening actions; without them, a click on its hot spot goes to `first`.
    const char* startOpens = nullptr;
    const char* first = nullptr;
    // The page the chain ends on.
    const char* target;
};

void PrintTo(const JumpRow& row, std::ostream* out) {
    *out << row.name;
}

// The shaped page: a green disc on the white key colour, whose corners are cut away.
constexpr JumpPage kShaped{"3", "Shaped", kWhite, "0", "3"};
constexpr JumpPage kShapedMaximised{"4", "ShapedMaximised", kWhite, "2", "3"};

std::vector<JumpRow> rows() {
    return {
        {"AShapedPage", {{"9", "Nine", kBlue, "2", "0", "Shaped"}}, nullptr, "Nine", "Shaped"},
        {"AMaximisedShapedPage",
         {{"9", "Nine", kBlue, "0", "2", "ShapedMaximised"}},
         nullptr,
         "Nine",
         "ShapedMaximised"},
        {"ABorderlessPage",
         {{"9", "Nine", kBlue, "2", "3", "Plain"}, {"5", "Plain", kMagenta, "0", "0", "Plain"}},
         nullptr,
         "Nine",
         "Plain"},
        {"ABorderedMaximisedPage",
         {{"9", "Nine", kBlue, "0", "0", "Framed"}, {"6", "Framed", kCyan, "2", "2", "Framed"}},
         nullptr,
         "Nine",
         "Framed"},
        {"AChainOfTwo",
         {{"9", "Nine", kBlue, "2", "0", "Eight"}, {"8", "Eight", kOrange, "2", "2", "Shaped"}},
         nullptr,
         "Nine",
         "Shaped"},
        {"TheFirstPagesOpeningActions", {}, "Shaped", nullptr, "Shaped"},
    };
}

const JumpPage* findPage(const JumpRow& row, const QString& name) {
    if (name == kShaped.name) return &kShaped;
    if (name == kShapedMaximised.name) return &kShapedMaximised;
    for (const JumpPage& page : row.pages) {
        if (name == page.name) return &page;
    }
    return nullptr;
}

QImage disc() {
    QImage image(kPage, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 255, 0));
    painter.drawEllipse(QPoint(200, 150), 130, 130);
    return image;
}

class PageOpenJumpWithManager : public ManagedPageTest,
                                public ::testing::WithParamInterface<JumpRow> {
  protected:
    void addPage(const JumpPage& page, const QString& hotSpotScript, QRect at = kHotSpot) {
        QStringList records{colouredPage(page.name, page.colour, page.state, page.kind, kPage),
                            hotSpot(hotSpotScript, at)};
        if (page.opens != nullptr) records << openingRecord(jump(page.opens));
        project.page(page.number, records);
    }

    // The screen shows the page: the shaped page's disc with its corners cut away (the desktop
    // shows there), another page in its colour.
    bool shows(const JumpPage& page) {
        const QRect client = placedGeometry(window);
        if (client.isEmpty()) return false;
        const QImage screen = grabScreen();
        const QPoint centre = client.topLeft() + QPoint(200, 60);
        if (std::string(page.kind) != "3")
            return screen.valid(centre) && nearColour(screen.pixel(centre), page.colour);
        const QPoint corner = client.topLeft() + QPoint(8, 8);
        return screen.valid(centre) && nearColour(screen.pixel(centre), kGreen) &&
               screen.valid(corner) && !nearColour(screen.pixel(corner), kWhite);
    }

    // The window manager has drawn the frame the page's kind asks for, and the client area
    // stands where that frame puts it: a bordered page has a frame with a title, over the
    // screen's available area when the page is maximised and with its title on the screen when
    // it is not; a borderless page has no frame. A window manager frames a window after it
    // shows it and moves its client area then (metacity shows a bordered maximised page at
    // -1,-1 and puts it under its title later): a click aimed from a place read before that
    // misses what it was aimed at.
    bool framedAsItsKind(const JumpPage& page) {
        const std::optional<QMargins> frame = serverFrameExtents(window);
        const std::string kind = page.kind;
        if (kind == "0" || kind == "3") return !frame || frame->isNull();
        if (!frame || frame->top() <= 0) return false;
        const QRect client = placedGeometry(window);
        const QRect outer = client.marginsAdded(*frame);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        if (std::string(page.state) == "2")
            return available.contains(client) && outer.contains(available);
        return available.contains(outer.topLeft());
    }

    MainWindow window;
};

} // namespace

class PageOpenJumpUnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(PageOpenJumpUnderWindowManager, Runs) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("Rows/PageOpenJumpWithManager.*", {}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Managers, PageOpenJumpUnderWindowManager,
                         ::testing::ValuesIn(everyWindowManager()),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return windowManagerCaseName(info.param);
                         });

TEST_P(PageOpenJumpWithManager, ThePageAskedForShowsAndAnswers) {
    const JumpRow& row = GetParam();
    SCOPED_TRACE("under " + runningWindowManager().toStdString());
    const JumpPage start{"1", "Start", kRed, "0", "0", row.startOpens};
    addPage(start, jump(row.first != nullptr ? row.first : "Home"), kStartHotSpot);
    // Home has opening actions of its own, which go nowhere: a click that brings the user there
    // stays there.
    const JumpPage home{"2", "Home", kYellow, "0", "0"};
    project.page(home.number, {colouredPage(home.name, home.colour, home.state, home.kind, kPage),
                               openingRecord("")});
    // The shaped pages keep the opening actions of the page before them: a jump to the page
    // shown, which goes nowhere.
    addPage(kShaped, jump("Home"));
    addPage(kShapedMaximised, jump("Home"));
    project.memberImage("bg3.bmp", disc(), "BMP");
    project.memberImage("bg4.bmp", disc(), "BMP");
    QString names = "Start*#qk#*xxxx1\r\nHome*#qk#*xxxx2\r\nShaped*#qk#*xxxx3\r\n"
                    "ShapedMaximised*#qk#*xxxx4\r\n";
    for (const JumpPage& page : row.pages) {
        addPage(page, jump("Home"));
        names += QString(page.name) + "*#qk#*xxxx" + page.number + "\r\n";
    }
    project.dataFile("pageslist.pge", names.toLatin1());
    project.build();

    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    // Whether the server ever had the window maximised on the way to the page asked for.
    bool maximisedOnTheWay = false;
    const auto onTheWay = [&](const std::function<bool()>& reached) {
        return [&, reached] {
            maximisedOnTheWay = maximisedOnTheWay || serverMaximised(window).both();
            return reached();
        };
    };
    if (row.first != nullptr) {
        // The user clicks once the first page has opened: its opening actions have run.
        ASSERT_TRUE(waitUntil(
            [&] {
                return window.firstPageOpened.Text() == "1" && window.showsAsAsked() &&
                       managedState(window) == 1 && framedAsItsKind(start) && shows(start);
            },
            kDisplayWaitMs));
        clickScreen(placedGeometry(window).topLeft() + kStartHotSpot.center(), 1);
    }

    const JumpPage* target = findPage(row, row.target);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(
        waitUntil(onTheWay([&] { return window.Caption() == target->name; }), kDisplayWaitMs))
        << "on " << window.Caption().toStdString();
    const bool maximised = std::string(target->state) == "2";
    ASSERT_TRUE(waitUntil(onTheWay([&] {
                              return window.showsAsAsked() && managedState(window) == 1 &&
                                     serverMaximised(window).both() == maximised &&
                                     framedAsItsKind(*target) && shows(*target);
                          }),
                          kDisplayWaitMs))
        << "the page asked for shows as its records say; shows as asked " << window.showsAsAsked()
        << ", WM_STATE " << managedState(window) << ", maximised on the server "
        << serverMaximised(window).both() << ", client " << rectText(placedGeometry(window))
        << ", frame " << marginsText(serverFrameExtents(window).value_or(QMargins()))
        << ", framed as its kind asks " << framedAsItsKind(*target) << ", on the screen "
        << shows(*target);
    EXPECT_FALSE(!maximised && maximisedOnTheWay) << "a page passed over was maximised";
    // The page asked for changes from the page the user left: the page passed over never
    // showed, and its picture is not where the transition starts.
    if (row.first != nullptr) {
        const QImage& from = window.media().canvas().oldPage();
        EXPECT_TRUE(from.valid(200, 60) && nearColour(from.pixel(200, 60), start.colour))
            << "the change starts from another page than the one the user left: " << from.width()
            << "x" << from.height() << " "
            << (from.valid(200, 60) ? QColor(from.pixel(200, 60)).name().toStdString() : "");
    }

    // The page answers: its hot spot brings the user home.
    clickScreen(placedGeometry(window).topLeft() + kHotSpot.center(), 1);
    EXPECT_TRUE(
        waitUntil([&] { return window.Caption() == home.name && shows(home); }, kDisplayWaitMs))
        << "on " << window.Caption().toStdString() << ", input waiting "
        << DeferredInput::waiting();
}

INSTANTIATE_TEST_SUITE_P(Rows, PageOpenJumpWithManager, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<JumpRow>& info) {
                             return std::string(info.param.name);
                         });
