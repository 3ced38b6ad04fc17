// A chain of pages whose opening actions go on to the next page: the picture of the page the
// user left covers the window until the page the chain ends on shows. Nothing of a page passed
// over reaches the screen, while it is built or while the page after it is built.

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

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr QSize kPage(400, 300);
constexpr QRect kHotSpot(40, 250, 100, 20);
// Enough objects on each page of the chain that its build takes several turns of the events, also
// on a quiet machine (6,000 took one turn of 0.1 s or none, under load).
constexpr int kLabels = 20000;
constexpr int kTile = 10;

QString twips(int pixels) {
    return QString::number(pixels * 15);
}

// A heavy page of one colour whose objects, opaque squares of another colour, cover its upper
// half, and whose opening actions run `opens`.
QStringList heavyPage(const QString& caption, int colour, int objectColour, const QString& opens) {
    QStringList records{colouredPage(caption, colour, "0", "0", kPage), openingRecord(opens)};
    const int columns = kPage.width() / kTile;
    const int rows = kPage.height() / 2 / kTile;
    for (int i = 0; i < kLabels; ++i) {
        const int square = i % (columns * rows);
        records << record({"obj2", QString::number(i + 1), caption, twips(square % columns * kTile),
                           twips(square / columns * kTile), twips(kTile), twips(kTile), "", "1", "",
                           QString::number(objectColour), "0", "0**qk**0", ""});
    }
    return records;
}

void addChain(PageProject& project, bool titleBar = false) {
    if (titleBar) project.member("TbRsG.tib", kTitleBarSkin);
    project.page("1", {colouredPage("Start", kRed, "0", "0", kPage),
                       record({"obj2", "1", "Go", twips(kHotSpot.x()), twips(kHotSpot.y()),
                               twips(kHotSpot.height()), twips(kHotSpot.width()),
                               "jump***Sepa***Passed", "1", "", "65535", "0", "0**qk**0", ""})});
    project.page("2", heavyPage("Passed", kBlue, kGreen, "jump***Sepa***Last"));
    project.page("3", heavyPage("Last", kYellow, kCyan, ""));
    project.dataFile("pageslist.pge",
                     "Start*#qk#*xxxx1\r\nPassed*#qk#*xxxx2\r\nLast*#qk#*xxxx3\r\n");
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
    // left, and nothing of the page passed over, until the last page shows.
    void watchTheChain();

    MainWindow window;
};

void CoverDuringPageChainWithManager::watchTheChain() {
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil(
        [&] {
            return window.firstPageOpened.Text() == "1" && window.showsAsAsked() &&
                   managedState(window) == 1 &&
                   pointsInColour(grabScreen(), placedGeometry(window), kRed) > 200;
        },
        kDisplayWaitMs));

    // The screen is looked at through the whole change, at every turn of the events of either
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
        if (window.Caption() == "Last" && made > 0 && made < kLabels) ++looksDuringTheLastBuild;
        passedOverShown +=
            pointsInColour(screen, client, kGreen) + pointsInColour(screen, client, kBlue);
        lastShown = pointsInColour(screen, client, kCyan);
        if (lastShown > 0) look.stop();
    });
    look.start();
    clickScreen(placedGeometry(window).topLeft() + kHotSpot.center(), 1);
    EXPECT_TRUE(waitUntil([&] { return !look.isActive(); }, kDisplayWaitMs))
        << "the last page shows; on " << window.Caption().toStdString();
    EXPECT_GT(looksDuringTheLastBuild, 0) << "the last page's build let events run";
    EXPECT_EQ(passedOverShown, 0) << "points of the page passed over on the screen";
}

} // namespace

// Whatever draws a page passed over: its objects are never drawn, not even off the screen.
TEST(CoverDuringPageChain, NoObjectOfAPagePassedOverIsDrawn) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    addChain(project);
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.onPageOpenTimer();
    // The first page shows.
    ASSERT_TRUE(waitUntil([&] { return !window.transitionTimer.Enabled(); }));
    class PaintWatch : public QObject {
      public:
        int passedOver = 0;

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            const auto* label = dynamic_cast<const Label*>(watched);
            if (event->type() == QEvent::Paint && label != nullptr && label->Caption() == "Passed")
                ++passedOver;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    window.pageNumber.setText("2");
    qApp->removeEventFilter(&watch);
    ASSERT_EQ(window.Caption(), "Last");
    EXPECT_EQ(watch.passedOver, 0) << "objects of the page passed over were drawn";
}

TEST(CoverDuringPageChainUnderWindowManager, Runs) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("CoverDuringPageChainWithManager.*");
}

// The screen shows the page the user left, and nothing of the page passed over, until the last
// page shows.
TEST_F(CoverDuringPageChainWithManager, OnlyThePageLeftShowsUntilTheLastPageShows) {
    addChain(project);
    watchTheChain();
}

// The same with the title bar's band above the pages. The band is a window of its own, and the
// page objects stay drawn inside the main window: the server has no window inside it.
TEST_F(CoverDuringPageChainWithManager, WithATitleBarOnlyThePageLeftShowsUntilTheLastPageShows) {
    addChain(project, true);
    watchTheChain();
    TitleBarWindow* bar = WindowDecorations::of(window).titleBarWindow();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(serverWindowsInside(window), 0) << "windows inside the main window on the server";
}
