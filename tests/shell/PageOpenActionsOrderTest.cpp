// The actions of a list that follow a navigation run after the page it asked for is built and its
// opening actions ran, in the list's order, also when the list is a page's opening actions and
// the pages asked for go on to others.

#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "toolkit/DeferredInput.h"

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString note(const QString& letter) {
    return "ver***Sepa***log***Sepa***&#newvalue#" + letter;
}

QString jump(const QString& name) {
    return "jump***Sepa***" + name;
}

QString script(const QStringList& actions) {
    return actions.join("***code***");
}

class PageOpenActionsOrderTest : public ::testing::Test {
  protected:
    PageOpenActionsOrderTest() : installed(services) {
        project.dataFile("Variable.ver", "log#ver#\r\n");
        project.dataFile("pageslist.pge", "Start*#qk#*xxxx1\r\nX*#qk#*xxxx2\r\nY*#qk#*xxxx3\r\n"
                                          "Z*#qk#*xxxx4\r\nW*#qk#*xxxx5\r\n");
    }

    QString log() const { return window.variables.valueOf("log").value_or(QString()); }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
};

} // namespace

// Each page's opening actions go on to the next page and then note a letter. Every letter is
// noted on the page built last, after the opening actions of the pages asked for, the innermost
// first; the action after the jump that started it all comes last.
TEST_F(PageOpenActionsOrderTest, ActionsAfterAJumpRunAfterThePagesItLeadsTo) {
    project.page("1", {formRecord("Start"), openingRecord("")});
    project.page("2", {formRecord("X"), openingRecord(script({note("a"), jump("Y"), note("b")}))});
    project.page("3",
                 {formRecord("Y"),
                  openingRecord(script({note("c"), jump("Z"), note("d"), jump("W"), note("f")}))});
    project.page("4", {formRecord("Z"), openingRecord(note("e"))});
    project.page("5", {formRecord("W"), openingRecord(note("w"))});
    project.build();
    window.Load();
    window.onPageOpenTimer();
    ASSERT_EQ(window.Caption(), "Start");

    // A click's actions: the jump and what follows it.
    QString go = jump("X");
    window.runAction(go);
    EXPECT_EQ(log(), "acedwfb") << "the jump returned with the pages and actions it led to done";
    EXPECT_EQ(window.Caption(), "W");
    QString after = note("g");
    window.runAction(after);
    EXPECT_EQ(log(), "acedwfbg");
}

// A click made while a page is built whose opening actions go on to another page waits, and
// reaches the page asked for: not the page passed over, whose objects are still there while the
// change goes on, nor the picture that covers the window meanwhile.
TEST_F(PageOpenActionsOrderTest, AClickDuringAPagePassedOverReachesThePageAskedFor) {
    constexpr int kLabels = 20000;
    addSounds(project);
    QStringList passedOver = {
        formRecord("X"), openingRecord(jump("Y")),
        record({"obj2", "1", "Here", "300", "300", "300", "1500", note("passed")})};
    for (int i = 2; i <= kLabels; ++i)
        passedOver << record({"obj2", QString::number(i), "L", "3000", "3000", "300", "900"});
    project.page("1", {formRecord("Start"), openingRecord("")});
    project.page("2", passedOver);
    project.page("3", {formRecord("Y"), openingRecord(""),
                       record({"obj2", "1", "Here", "300", "300", "300", "1500", note("asked")})});
    project.build();
    window.Load();
    window.onPageOpenTimer();
    ASSERT_NE(window.windowHandle(), nullptr);

    // At the long page's first turn of the events.
    bool clickedDuringBuild = false;
    QTimer::singleShot(0, &window, [&] {
        clickedDuringBuild = window.Caption() != "Y" && window.labels.count() - 1 < kLabels;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
    });
    QString go = jump("X");
    window.runAction(go);
    ASSERT_TRUE(clickedDuringBuild);
    ASSERT_EQ(window.Caption(), "Y");
    EXPECT_TRUE(waitUntil([&] { return !log().isEmpty() && DeferredInput::waiting() == 0; }))
        << "log " << log().toStdString();
    EXPECT_EQ(log(), "asked");
}
