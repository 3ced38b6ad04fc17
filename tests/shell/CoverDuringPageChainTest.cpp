// A chain of pages whose opening actions go on to the next page: the picture of the page the
// user left covers the window until the page the chain ends on shows. Nothing of a page passed
// over reaches the screen, while it is built or while the page after it is built, also where
// the window grew beyond the page left.

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "runtime/WindowDecorations.h"
#include "shell/MainWindow.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/Label.h"
#include "windows/TitleBarWindow.h"

#include <QApplication>
#include <QTimer>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr QSize kPage(400, 300);
constexpr QRect kHotSpot(40, 150, 100, 20);
// Enough objects on each page of the chain that its build takes several turns of the events, also
// on a quiet machine (6,000 took one turn of 0.1 s or none, under load).
constexpr int kLabels = 20000;
constexpr int kTile = 10;

// A page of a chain: its caption, its back colour, the colour of its objects, and its size.
struct ChainPage {
    const char* caption;
    int colour;
    int objectColour;
    QSize size;
};

// A chain: the page the user leaves, the pages passed over, and the last page.
using Chain = std::vector<ChainPage>;

const Chain kSameSize{{"Start", kRed, kYellow, kPage},
                      {"Passed", kBlue, kGreen, kPage},
                      {"Last", kYellow, kCyan, kPage}};
// Each page larger than the one before: the window grows under the cover.
const Chain kGrowing{{"Start", kRed, kYellow, QSize(300, 200)},
                     {"Passed", kBlue, kGreen, QSize(400, 300)},
                     {"Further", kMagenta, kOrange, QSize(500, 400)},
                     {"Last", kYellow, kCyan, QSize(600, 450)}};

QString twips(int pixels) {
    return QString::number(pixels * 15);
}

QString jumpTo(const ChainPage& page) {
    return QStringLiteral("jump***Sepa***") + page.caption;
}

// A heavy page of one colour whose objects, opaque squares of another colour, cover its upper
// half, and whose opening actions run `opens`.
QStringList heavyPage(const ChainPage& page, const QString& opens) {
    QStringList records{colouredPage(page.caption, page.colour, "0", "0", page.size),
                        openingRecord(opens)};
    const int columns = page.size.width() / kTile;
    const int rows = page.size.height() / 2 / kTile;
    for (int i = 0; i < kLabels; ++i) {
        const int square = i % (columns * rows);
        records << record({"obj2", QString::number(i + 1), page.caption,
                           twips(square % columns * kTile), twips(square / columns * kTile),
                           twips(kTile), twips(kTile), "", "1", "",
                           QString::number(page.objectColour), "0", "0**qk**0", ""});
    }
    return records;
}

// The first page has a spot to click that starts the chain; every later page is heavy, and its
// opening actions go on to the next.
void addChain(PageProject& project, const Chain& chain, bool titleBar = false) {
    if (titleBar) project.member("TbRsG.tib", kTitleBarSkin);
    const ChainPage& start = chain.front();
    project.page("1",
                 {colouredPage(start.caption, start.colour, "0", "0", start.size),
                  record({"obj2", "1", "Go", twips(kHotSpot.x()), twips(kHotSpot.y()),
                          twips(kHotSpot.height()), twips(kHotSpot.width()), jumpTo(chain[1]), "1",
                          "", QString::number(start.objectColour), "0", "0**qk**0", ""})});
    QString list;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const QString number = QString::number(i + 1);
        if (i > 0)
            project.page(number, heavyPage(chain[i], i + 1 < chain.size() ? jumpTo(chain[i + 1])
                                                                          : QString()));
        list += QString(chain[i].caption) + "*#qk#*xxxx" + number + "\r\n";
    }
    project.dataFile("pageslist.pge", list.toUtf8());
    project.build();
}

// The points of a 16 x 16 grid over the area of the screen that show the colour.
int pointsInColour(const QImage& screen, const QRect& area, int colour) {
    int found = 0;
    for (int gy = 0; gy < 16; ++gy) {
        for (int gx = 0; gx < 16; ++gx) {
            const QPoint at(area.x() + area.width() * (2 * gx + 1) / 32,
                            area.y() + area.height() * (2 * gy + 1) / 32);
            if (screen.valid(at) && nearColour(screen.pixel(at), colour)) ++found;
        }
    }
    return found;
}

class CoverDuringPageChainWithManager : public ManagedPageTest {
  protected:
    // The chain is started by a click on the first page; the screen shows the page the user
    // left, and nothing of a page passed over, until the last page shows.
    void watchTheChain(const Chain& chain);

    MainWindow window;
    // The looks at the screen, while the cover stood, that found the window at another size
    // than the first page's.
    int looksAtAnotherSize = 0;
};

void CoverDuringPageChainWithManager::watchTheChain(const Chain& chain) {
    const ChainPage& start = chain.front();
    const ChainPage& last = chain.back();
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil(
        [&] {
            return window.firstPageOpened.Text() == "1" && window.showsAsAsked() &&
                   managedState(window) == 1 &&
                   pointsInColour(grabScreen(), placedGeometry(window), start.colour) > 200;
        },
        kDisplayWaitMs));
    const QSize startSize = placedGeometry(window).size();

    // The screen is looked at through the whole change, at every turn of the events of every
    // build.
    int looksDuringTheLastBuild = 0;
    int passedOverShown = 0;
    int lastShown = 0;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const QImage screen = grabScreen();
        const QRect client = placedGeometry(window);
        const int made = window.labels.count() - 1;
        if (window.Caption() == last.caption && made > 0 && made < kLabels)
            ++looksDuringTheLastBuild;
        for (std::size_t i = 1; i + 1 < chain.size(); ++i)
            passedOverShown += pointsInColour(screen, client, chain[i].colour) +
                               pointsInColour(screen, client, chain[i].objectColour);
        lastShown = pointsInColour(screen, client, last.objectColour);
        if (lastShown > 0)
            look.stop();
        else if (client.size() != startSize)
            ++looksAtAnotherSize;
    });
    look.start();
    clickScreen(placedGeometry(window).topLeft() + kHotSpot.center(), 1);
    EXPECT_TRUE(waitUntil([&] { return !look.isActive(); }, kDisplayWaitMs))
        << "the last page shows; on " << window.Caption().toStdString();
    EXPECT_GT(looksDuringTheLastBuild, 0) << "the last page's build let events run";
    EXPECT_EQ(passedOverShown, 0) << "points of the pages passed over on the screen";
}

} // namespace

// A chain of the table: its name and its pages.
struct ChainRow {
    const char* name;
    const Chain* chain;
};

class CoverDuringPageChain : public ::testing::TestWithParam<ChainRow> {};

INSTANTIATE_TEST_SUITE_P(Chains, CoverDuringPageChain,
                         ::testing::Values(ChainRow{"SameSize", &kSameSize},
                                           ChainRow{"Growing", &kGrowing}),
                         [](const ::testing::TestParamInfo<ChainRow>& info) {
                             return std::string(info.param.name);
                         });

// Whatever draws a page passed over: its objects are never drawn, not even off the screen, also
// when the window has grown since the page the user left.
TEST_P(CoverDuringPageChain, NoObjectOfAPagePassedOverIsDrawn) {
    const Chain& chain = *GetParam().chain;
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    addChain(project, chain);
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.onPageOpenTimer();
    // The first page shows.
    ASSERT_TRUE(waitUntil([&] { return !window.transitionTimer.Enabled(); }));
    class PaintWatch : public QObject {
      public:
        explicit PaintWatch(const Chain& chain) {
            for (std::size_t i = 1; i + 1 < chain.size(); ++i)
                passedOverCaptions << chain[i].caption;
        }
        QStringList passedOverCaptions;
        int passedOver = 0;

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            const auto* label = dynamic_cast<const Label*>(watched);
            if (event->type() == QEvent::Paint && label != nullptr &&
                passedOverCaptions.contains(label->Caption()))
                ++passedOver;
            return false;
        }
    } watch(chain);
    qApp->installEventFilter(&watch);
    window.pageNumber.setText("2");
    qApp->removeEventFilter(&watch);
    ASSERT_EQ(window.Caption(), chain.back().caption);
    EXPECT_EQ(window.size(), chain.back().size);
    EXPECT_EQ(watch.passedOver, 0) << "objects of the pages passed over were drawn";
}

// Under openbox, and under icewm, which places and sizes a window its own way.
class CoverDuringPageChainUnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(CoverDuringPageChainUnderWindowManager, Runs) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("CoverDuringPageChainWithManager.*", {}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Managers, CoverDuringPageChainUnderWindowManager,
                         ::testing::Values(WindowManager::Openbox, WindowManager::Icewm),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return windowManagerCaseName(info.param);
                         });

// The screen shows the page the user left, and nothing of the page passed over, until the last
// page shows.
TEST_F(CoverDuringPageChainWithManager, OnlyThePageLeftShowsUntilTheLastPageShows) {
    addChain(project, kSameSize);
    watchTheChain(kSameSize);
}

// The same through pages each larger than the one before: the window grows while the cover
// stands, and what lies beyond the page left shows that page's edge, not the pages under it.
TEST_F(CoverDuringPageChainWithManager, AWindowThatGrowsShowsNothingOfThePagesPassedOver) {
    addChain(project, kGrowing);
    watchTheChain(kGrowing);
    EXPECT_GT(looksAtAnotherSize, 0) << "the window grew while the cover stood";
    EXPECT_EQ(placedGeometry(window).size(), kGrowing.back().size);
}

// The same with the title bar's band above the pages. The band is a window of its own, and the
// page objects stay drawn inside the main window: the server has no window inside it.
TEST_F(CoverDuringPageChainWithManager, WithATitleBarOnlyThePageLeftShowsUntilTheLastPageShows) {
    addChain(project, kSameSize, true);
    watchTheChain(kSameSize);
    TitleBarWindow* bar = WindowDecorations::of(window).titleBarWindow();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(serverWindowsInside(window), 0) << "windows inside the main window on the server";
}
