/*
 * Checks that a script run keeps its remaining actions when one of them builds another page, and
 * that the end action closes the window and reaches the recording services. The fixture builds a
 * two-page project first; each test then creates its own window, so Load finds the pages,
 * variables and page names in place.
 */
#include "shell/MainWindow.h"

#include "loader/PageFinishing.h"
#include "support/RecordingServices.h"
#include "support/ui/PageProject.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString pageRecord(const QString& caption) {
    return record({"Form", caption, "16777215**qk**255", "0", "0", "3000", "4500", "", "", "0", "",
                   "0", "0"});
}

// The script travels in the record's last field.
QString openingScript(const QString& script) {
    return record({"Label3", "0", "", "0", "0", "0", "0", "0", script});
}

class MainWindowActionsTest : public ::testing::Test {
  protected:
    MainWindowActionsTest() : installed(services) {
        project.page("1", {pageRecord("Page one")});
        // Page 2's opening script refills the shared queue while a run of page 1 is under way.
        project.page(
            "2", {pageRecord("Page two"), openingScript("ver***Sepa***opened***Sepa***=++***code***"
                                                        "ver***Sepa***log***Sepa***&#newvalue#o")});
        // The counter starts at 0 and the log empty, so the values checked later come from the
        // scripts alone.
        project.dataFile("Variable.ver", "opened#ver#0\r\n\r\nlog#ver#\r\n");
        project.dataFile("pageslist.pge", "First*#qk#*xxxx1\r\n\r\nSecond*#qk#*xxxx2\r\n");
        project.build();
    }

    // Declared before the scope that takes it, so it is also destroyed after it.
    RecordingServices services;
    ScopedServices installed;
    PageProject project;
};

} // namespace

TEST_F(MainWindowActionsTest, AQueuedRunKeepsItsOwnActionsAcrossAPageBuild) {
    MainWindow window;
    window.Load();
    // Page 1's opening is finished by hand here, so it cannot mix with the run below.
    window.onPageOpenTimer();
    ASSERT_EQ(window.Caption(), "Page one");
    ASSERT_EQ(window.firstPageOpened.Text(), "1");

    // The log grows a, then o from page 2's opening script during the jump, then b and c; the
    // doubled separator leaves an empty action that must not end the run.
    PageFinishing::runScript(window, "ver***Sepa***log***Sepa***&#newvalue#a***code***"
                                     "jump***Sepa***Second***code***"
                                     "ver***Sepa***log***Sepa***&#newvalue#b***code***"
                                     "***code***ver***Sepa***log***Sepa***&#newvalue#c");
    EXPECT_EQ(window.Caption(), "Page two");
    EXPECT_EQ(window.variables.valueOf("opened"), "1") << "the new page's opening actions ran once";
    EXPECT_EQ(window.variables.valueOf("log"), "aobc") << "every action once, in order";
    EXPECT_EQ(window.previousPage(), 1);
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(MainWindowActionsTest, EndLeavesThroughTheClosingSequence) {
    MainWindow window;
    window.Load();
    QString action = "end";
    window.runAction(action);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(services.endedWith.empty());
}
