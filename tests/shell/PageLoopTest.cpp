#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

// Two pages whose opening actions go to each other: the builds take turns through the event
// loop instead of nesting until the stack runs out, and other events are served in between.
TEST(PageLoopTest, PagesThatJumpToEachOtherKeepTheWindowAnswering) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {formRecord("Page one"), openingRecord("jump***Sepa***Second")});
    project.page("2", {formRecord("Page two"), openingRecord("jump***Sepa***First")});
    project.dataFile("pageslist.pge", "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n");
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.onPageOpenTimer(); // page 1's actions: to page 2
    ASSERT_EQ(window.pageNumber.Text(), "2");
    // From now on every build runs its page's actions: page 1's go to page 2, whose come back.
    window.runAction(QStringLiteral("jump***Sepa***First"));

    QStringList seen;
    for (int turn = 0; turn < 200; ++turn) {
        QApplication::processEvents();
        seen << window.Caption();
    }
    EXPECT_TRUE(seen.contains("Page one"));
    EXPECT_TRUE(seen.contains("Page two"));

    // Any other event still gets its turn: here, the window is closed.
    bool served = false;
    QMetaObject::invokeMethod(
        &window, [&] { served = true; }, Qt::QueuedConnection);
    for (int turn = 0; turn < 3 && !served; ++turn)
        QApplication::processEvents();
    EXPECT_TRUE(served);
}
