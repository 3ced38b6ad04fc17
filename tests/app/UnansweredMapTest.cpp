// The program under a window manager that leaves the first map of each window unanswered, as a
// loaded or faulty manager may: the page's window is mapped again once the program has waited a
// while for the answer, and shows.

#include "DiscRuntime.h"
#include "support/MediaFixtures.h"
#include "support/ui/PageProject.h"
#include "support/ui/StubbornWindowManager.h"
#include "support/ui/TestDisplay.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace korvane::test;

TEST(UnansweredMap, ThePagesWindowIsMappedAgainAndShows) {
    TestDisplay display;
    ASSERT_TRUE(display.start(QSize(1024, 768))) << qPrintable(display.error());
    StubbornWindowManager manager;
    ASSERT_TRUE(manager.start(display.name())) << qPrintable(manager.error());

    PageProject project;
    project.page("1", {record({"Form", "Unanswered map test", "16777215**qk**255", "0", "0", "4500",
                               "6000", "0", "", "0", "", "0", "0"})});
    project.build();
    ASSERT_TRUE(placeRuntime(project.folder()));
    QProcess program;
    QProcessEnvironment environment = display.environment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(project.folder());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(project.folder() + "/korvane", {});
    ASSERT_TRUE(program.waitForStarted(30000));

    EXPECT_TRUE(waitUntil([&] { return manager.leftAMapUnanswered(); }))
        << "the program never mapped its window";
    EXPECT_TRUE(waitUntil([&] { return manager.mappedAWindowOnALaterRequest(); }))
        << "the window whose map was left unanswered was never mapped again";
    program.kill();
    program.waitForFinished(10000);
}
