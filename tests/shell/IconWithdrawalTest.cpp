// A window hidden while it is an icon is withdrawn: its unmap changes nothing on the server (the
// window is unmapped already), and a window manager that waits for the client's notice (fluxbox)
// would keep it as an icon, and the program would wait for the withdrawal before it maps the
// window again.

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "PageSequenceRun.h"
#include "support/MediaFixtures.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class IconWithdrawalWithManager : public ManagedPageTest {};

} // namespace

class IconWithdrawalUnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(IconWithdrawalUnderWindowManager, Runs) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("IconWithdrawalWithManager.*", {}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Managers, IconWithdrawalUnderWindowManager,
                         ::testing::ValuesIn(everyWindowManager()),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return windowManagerCaseName(info.param);
                         });

TEST_F(IconWithdrawalWithManager, AnIconHiddenByTheProgramIsWithdrawn) {
    SCOPED_TRACE("under " + runningWindowManager().toStdString());
    PageSequenceRun run(project, {{kRed, "0", "0", QSize(400, 300)}});
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.perform(step(SequenceStep::Min)));
    // As the program hides the window to build a page cut to its shape.
    run.window().setVisible(false);
    EXPECT_TRUE(waitUntil([&] { return managedState(run.window()) <= 0; }, kDisplayWaitMs))
        << "WM_STATE " << managedState(run.window());
}
