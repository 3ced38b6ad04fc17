// A long seeded walk of the main window through pages of every window kind, window-state code and
// size, among the program's own state changes and the desktop's: after every step the state as
// the window manager has it agrees with the program's, the client area has the page's size, the
// window stands where the rules place it, and the page is drawn whole over it. The walk prints
// its seed when it fails; KORVANE_WALK_SEED replays a walk.

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "PageSequenceRun.h"
#include "support/MediaFixtures.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/TrayIcon.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kSteps = 72;

// Nine pages: each kind with each code, in three sizes; page 1 is a normal borderless page.
std::vector<SequencePage> walkPages() {
    const QSize small(320, 240);
    const QSize middle(400, 300);
    const QSize large(600, 400);
    return {
        {kRed, "0", "0", middle},    {kBlue, "0", "2", large},   {kGreen, "0", "3", small},
        {kYellow, "2", "0", large},  {kCyan, "2", "2", small},   {kMagenta, "2", "3", middle},
        {kOrange, "0", "2", middle}, {kPurple, "0", "0", small}, {kWhite, "0", "3", large},
    };
}

// The seed from KORVANE_WALK_SEED, or a new one.
uint32_t walkSeed() {
    bool given = false;
    const uint32_t seed = qEnvironmentVariable("KORVANE_WALK_SEED").toUInt(&given);
    return given ? seed : std::random_device{}();
}

// Picks the next step among those that the window's state allows: a page other than the
// current one in any state; while it is shown, "min", "try", the desktop's minimise, and in the
// normal state its move (every page's window has one size, which the desktop does not maximise);
// while maximised, the desktop's un-maximise; while minimised, its restore.
SequenceStep nextStep(std::mt19937& random, const ExpectedWindow& window, int pages,
                      QSize outerSize) {
    const auto below = [&random](int n) { return int(random() % uint32_t(n)); };
    const auto anotherPage = [&] {
        const int page = 1 + below(pages - 1);
        return go(page >= window.pageNumber() ? page + 1 : page);
    };
    using State = ExpectedWindow::State;
    if (window.state() == State::Minimised)
        return below(4) == 0 ? anotherPage() : step(SequenceStep::DesktopRestore);
    std::vector<SequenceStep> choices = {anotherPage(),
                                         anotherPage(),
                                         anotherPage(),
                                         step(SequenceStep::Min),
                                         step(SequenceStep::TrayAndBack),
                                         step(SequenceStep::DesktopMinimise)};
    if (window.state() == State::Maximised) {
        choices.push_back(step(SequenceStep::DesktopUnmaximise));
        choices.push_back(step(SequenceStep::DesktopUnmaximise));
    } else {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The whole window stays on the screen, its corner a little away from the edges.
        const QPoint corner(16 + below(qMax(1, screen.width() - outerSize.width() - 32)),
                            16 + below(qMax(1, screen.height() - outerSize.height() - 32)));
        choices.push_back(moveTo(corner));
    }
    return choices[size_t(below(int(choices.size())))];
}

// How long the copy of the program that walks may run: a walk that passes takes seconds, but a
// loaded machine stretches every step, and a step that fails waits out its whole deadline.
constexpr int kWalkRunMs = 900000;

class WindowStateWalkWithManager : public ManagedPageTest {};

} // namespace

// Each walk takes a new seed, and the suite runs the same cases every time: the walk is no case of
// the suite. It runs by hand, under each window manager, before a change to the window's state
// lands:
//     build/tests/test_shell --gtest_filter='Managers/WindowStateWalkUnderWindowManager.*'
class WindowStateWalkUnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(WindowStateWalkUnderWindowManager, Runs) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("WindowStateWalkWithManager.*", DesktopParts{true}, GetParam(),
                          kWalkRunMs);
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowStateWalkUnderWindowManager,
                         ::testing::ValuesIn(everyWindowManager()),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return windowManagerCaseName(info.param);
                         });

TEST_F(WindowStateWalkWithManager, EveryStepShowsAsTheRulesSay) {
    const uint32_t seed = walkSeed();
    const std::string replay = "under " + runningWindowManager().toStdString() + ", seed " +
                               std::to_string(seed) +
                               " (replay with KORVANE_WALK_SEED=" + std::to_string(seed) + ")";
    SCOPED_TRACE(replay);
    std::mt19937 random(seed);
    const std::vector<SequencePage> pages = walkPages();
    PageSequenceRun run(project, pages);
    ASSERT_TRUE(run.start());
    // "try" hides the window to the notification area only where there is one.
    ASSERT_TRUE(waitUntil([] { return TrayIcon::notificationAreaAvailable(); }, kEventWaitMs))
        << "no notification area on the display";
    std::string walked;
    for (int done = 0; done < kSteps; ++done) {
        const SequenceStep next =
            nextStep(random, run.expected(), int(pages.size()), run.lastOuter().size());
        walked += (walked.empty() ? "" : ", ") + stepText(next);
        ASSERT_TRUE(run.perform(next)) << "steps: " << walked;
    }
}
