/*
 * Drives a two-page project through clicks, hovers and the page-open timer, counting in script
 * variables how often each page's actions run. Labels jump between the pages by name, and
 * `variable` reads the counters back through the window's own reference resolver. The counters run
 * on across page changes, so each expected value includes the earlier visits.
 */
#include "shell/MainWindow.h"

#include "ShellInput.h"
#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString variable(const MainWindow& window, const QString& name) {
    return window.resolveWholeReference("{var}" + name);
}

} // namespace

TEST(NavigationByClickTest, AClickOnALabelJumpsToANamedPageWhoseActionsRunOnce) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    addSounds(project);
    project.page("1",
                 {formRecord("Page one"), labelRecord(1, "jump***Sepa***Second", "To page two"),
                  openingRecord("ver***Sepa***firstVisits***Sepa***=++")});
    // The label's tag holds two scripts split at `*#Over#*`: a click jumps to First, a hover adds
    // one to `hovers`.
    project.page("2",
                 {formRecord("Page two"),
                  labelRecord(1, "jump***Sepa***First*#Over#*ver***Sepa***hovers***Sepa***=++"),
                  openingRecord("ver***Sepa***secondVisits***Sepa***=++")});
    project.dataFile("Variable.ver",
                     "probe#ver#0\r\nfirstVisits#ver#0\r\nsecondVisits#ver#0\r\nhovers#ver#0\r\n");
    project.dataFile("pageslist.pge", "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n");
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    QString probe = "ver***Sepa***probe***Sepa***=++";
    window.runAction(probe);
    // Later counts mean nothing unless `=++` works, so a failure here ends the test.
    ASSERT_EQ(variable(window, "probe"), "1") << "the main window hands its actions on";

    window.onPageOpenTimer();
    EXPECT_EQ(variable(window, "firstVisits"), "1");

    QApplication::processEvents();
    click(*window.labels(1));
    EXPECT_EQ(window.pageNumber.Text(), "2");
    EXPECT_EQ(window.Caption(), "Page two");
    EXPECT_EQ(variable(window, "secondVisits"), "1");
    EXPECT_FALSE(window.pageOpenTimer.Enabled()) << "only page 1 has the page-open timer";

    // A hover runs the hover actions once per hover.
    Label& back = *window.labels(1);
    // Two moves over the label without leaving it are one hover; the move over the form ends it,
    // so the next one counts again, giving 2.
    back.raiseMouseMove(0, 0, 30, 30);
    back.raiseMouseMove(0, 0, 45, 30);
    EXPECT_EQ(variable(window, "hovers"), "1");
    window.Form_MouseMove(0, 0, 15, 15);
    back.raiseMouseMove(0, 0, 30, 30);
    EXPECT_EQ(variable(window, "hovers"), "2");

    // Back to page 1 by name: its opening actions run once more, and only once.
    click(back);
    // The jump unloads page 2, so `back` must not be used from here on.
    EXPECT_EQ(window.Caption(), "Page one");
    EXPECT_EQ(variable(window, "firstVisits"), "2");
    window.onPageOpenTimer();
    EXPECT_EQ(variable(window, "firstVisits"), "2");
}
