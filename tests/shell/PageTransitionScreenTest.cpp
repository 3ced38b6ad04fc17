#include "shell/MainWindow.h"

#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "controls/media/TransitionEngine.h"
#include "core/TickClock.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "windows/WindowCapture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kRed = 0x0000FF; // OLE colours: 0x00BBGGRR
constexpr int kGreen = 0x00FF00;

// A borderless page of 300 x 200 pixels in one colour, changing in with a transition.
QString colouredPage(const QString& caption, int colour, const QString& transition) {
    return record({"Form", caption + "**qk****qk****qk****qk**" + transition,
                   QString::number(colour) + "**qk**255", "0", "0", "3000", "4500", "", "", "0", "",
                   "0", "0"});
}

// What the screen shows of a window, taken from the display itself.
QImage onScreen(const QWidget& window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.winId(), 0, 0, window.width(), window.height())
        .toImage();
}

// How much of a picture of the window is the old (red) page, the new (green) one, or neither,
// over a grid of points.
struct Mix {
    int red = 0, green = 0, other = 0;
    bool allRed() const { return green == 0 && other == 0; }
    bool allGreen() const { return red == 0 && other == 0; }
};

Mix mixOf(const QImage& shot) {
    Mix mix;
    for (int gy = 0; gy < 9; ++gy) {
        for (int gx = 0; gx < 9; ++gx) {
            const QColor c = shot.pixelColor(shot.width() * (2 * gx + 1) / 18,
                                             shot.height() * (2 * gy + 1) / 18);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++mix.red;
            else if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
                ++mix.green;
            else
                ++mix.other;
        }
    }
    return mix;
}

// The tick count of the transitions during the test: it advances only when a transition waits
// for it, and each time it does, the screen is photographed, so that every step the user would
// see is looked at.
class ScreenSamplingClock : public TickClock {
  public:
    explicit ScreenSamplingClock(const QWidget& window) : m_window(window) {}
    uint32_t now() override { return m_count; }
    void waitForAdvance() override {
        m_count += (++advances % 2) != 0 ? 15 : 16;
        frames.push_back(mixOf(onScreen(m_window)));
    }
    int advances = 0;
    std::vector<Mix> frames;

  private:
    const QWidget& m_window;
    uint32_t m_count = 1000;
};

// Paces the program's transitions by a clock for one scope; the first step waits one advance.
class UsedClock {
  public:
    explicit UsedClock(TickClock& clock) {
        TransitionEngine::shared().setTickClock(clock);
        TransitionEngine::shared().setLastStepTick(clock.now());
    }
    ~UsedClock() { TransitionEngine::shared().setTickClock(TickClock::system()); }
    UsedClock(const UsedClock&) = delete;
    UsedClock& operator=(const UsedClock&) = delete;
};

class PageTransitionScreenWithManager : public ManagedPageTest {};

} // namespace

TEST(PageTransitionScreenUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("PageTransitionScreenWithManager.*");
}

// Every transition, as the screen shows it: nothing of the new page is seen before its
// transition starts, the paced ones show the new page coming in over the old one with one step
// per advance of the tick count, and each ends on the new page.
TEST_F(PageTransitionScreenWithManager, EveryTransitionIsSeenStepByStepFromTheOldPage) {
    struct Case {
        const char* code;
        int advances; // the steps drawn on a 300 x 200 page, and one more for the finish
    };
    const Case cases[] = {{"wl", 39}, {"wr", 16}, {"wu", 26}, {"wd", 41}, {"wh", 14},
                          {"wv", 20}, {"sp", 8},  {"su", 70}, {"rlh", 0}, {"rlv", 0}};
    project.page("1", {colouredPage("Old", kRed, "")});
    int page = 2;
    for (const Case& c : cases) {
        project.page(QString::number(page++), {colouredPage(c.code, kGreen, c.code)});
    }
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitManaged(window));
    waitUntil([&] { return window.transitionCount() > 0; }, kDisplayWaitMs);
    waitUntil([&] { return mixOf(onScreen(window)).allRed(); }, kDisplayWaitMs);
    ASSERT_TRUE(mixOf(onScreen(window)).allRed()) << "the first page shows";

    page = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ScreenSamplingClock sampling(window);
        const UsedClock used(sampling);

        // From the click until the transition has run, the screen is looked at after every
        // turn of the event loop as well as at every step.
        std::vector<Mix> beforeSteps;
        window.pageNumber.setText(QString::number(page++));
        ASSERT_TRUE(window.lastBuildSucceeded());
        beforeSteps.push_back(mixOf(onScreen(window)));
        waitUntil(
            [&] {
                if (window.transitionTimer.Enabled())
                    beforeSteps.push_back(mixOf(onScreen(window)));
                return !window.transitionTimer.Enabled();
            },
            kDisplayWaitMs);
        ASSERT_FALSE(window.transitionTimer.Enabled()) << "the transition ran";
        for (const Mix& m : beforeSteps)
            EXPECT_TRUE(m.allRed())
                << "a frame before the transition showed " << m.green << " points of the new page";
        EXPECT_EQ(sampling.advances, c.advances) << "one step per advance of the tick count";
        if (c.advances > 0) {
            EXPECT_TRUE(sampling.frames.front().allRed())
                << "the first step starts from the old page";
            int mixed = 0;
            for (const Mix& m : sampling.frames)
                mixed += (m.red > 0 && m.green > 0) ? 1 : 0;
            EXPECT_GE(mixed, 2) << "the new page comes in over the old one";
        }
        waitUntil([&] { return mixOf(onScreen(window)).allGreen(); }, kDisplayWaitMs);
        EXPECT_TRUE(mixOf(onScreen(window)).allGreen()) << "the transition ends on the new page";

        // Back to the red page, which has no transition, for the next case.
        window.pageNumber.setText("1");
        waitUntil(
            [&] { return !window.transitionTimer.Enabled() && mixOf(onScreen(window)).allRed(); },
            kDisplayWaitMs);
        ASSERT_TRUE(mixOf(onScreen(window)).allRed());
    }
}

// The old page a page change keeps is the page as the screen shows it: the pixels of the
// display's own photograph of the window, and of the page drawn anew.
TEST_F(PageTransitionScreenWithManager, TheKeptOldPageIsThePageAsTheScreenShowsIt) {
    project.page("1", {colouredPage("Old", kRed, ""), labelRecord(1, ""), labelRecord(2, ""),
                       labelRecord(3, "")});
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitManaged(window));
    // The page has reached the screen once the screen shows its red.
    waitUntil([&] { return mixOf(onScreen(window)).red > 0; }, kDisplayWaitMs);
    const QImage shown = WindowCapture::captureShownClient(&window);
    ASSERT_EQ(shown.size(), window.size());
    EXPECT_EQ(shown, WindowCapture::captureFormClient(&window));
    EXPECT_EQ(shown, onScreen(window).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const Mix mix = mixOf(shown);
    EXPECT_GT(mix.red, 0) << "the page is in it";
    EXPECT_GT(mix.other, 0) << "the labels are in it";
}
