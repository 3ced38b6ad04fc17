// The picture list reaches a page as the open list of a combo list in list mode: its rows come
// from the combo list file, a click on a row runs that entry's script, and "loadcombo" moves the
// selection of the list it names.

#include "shell/MainWindow.h"

#include "ShellInput.h"
#include "ShellProject.h"
#include "controls/lists/ComboList.h"
#include "controls/lists/PictureList.h"
#include "support/RecordingServices.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString count(const QString& name) {
    return "ver***Sepa***" + name + "***Sepa***=++";
}

// A combo list record in list mode ("True") with a selection fill, selection text and stripe.
QString listModeRecord(int index, int top, const QString& boxText) {
    return record({"ComboBox", QString::number(index), "True", "300", QString::number(top), "1500",
                   "3000", boxText, "0", "16777215", "Arial", "9", "True",
                   "False**qk**0**qk**255**qk**16777215**qk**65280"});
}

// Two open lists: "Menu" (element 1) whose three rows count their picks in a, b and c, and
// "Other" (element 2) whose two rows count theirs in x and y.
void buildProject(PageProject& project) {
    addSounds(project);
    project.page("1", {formRecord("Lists"), listModeRecord(1, 300, "Menu"),
                       listModeRecord(2, 2000, "Other")});
    project.member("1cmb1.cmb", ("Alpha*#DES#*the first row##qk##" + count("a") +
                                 "\r\nBeta*#DES#*the second row##qk##" + count("b") +
                                 "\r\nGamma*#DES#*the third row##qk##" + count("c") + "\r\n")
                                    .toUtf8());
    project.member("1cmb2.cmb",
                   ("Xray##qk##" + count("x") + "\r\nYankee##qk##" + count("y") + "\r\n").toUtf8());
    project.member("name.nme", "1#cmb#1#Menu\r\n1#cmb#2#Other\r\n");
    project.dataFile("Variable.ver", "a#ver#0\r\nb#ver#0\r\nc#ver#0\r\nx#ver#0\r\ny#ver#0\r\n");
    project.build();
}

class PictureListPageTest : public ::testing::Test {
  protected:
    PictureListPageTest() : installed(services) {
        buildProject(project);
        window.Load();
    }

    // The five counters, in the order a, b, c, x, y.
    QString counters() const {
        QString all;
        for (const char* name : {"a", "b", "c", "x", "y"})
            all += window.resolveWholeReference(QString("{var}") + name);
        return all;
    }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
};

TEST_F(PictureListPageTest, RowsComeFromTheListFileWithTheRecordColours) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_EQ(window.comboLists.count(), 3);
    PictureList& menu = window.comboLists(1)->pictureList();
    EXPECT_TRUE(window.comboLists(1)->liston());
    ASSERT_EQ(menu.ListCount(), 3);
    EXPECT_EQ(menu.Caption(1), "Alpha");
    EXPECT_EQ(menu.Caption(3), "Gamma");
    EXPECT_EQ(menu.ListIndex(), 0) << "filling selects no row";
    EXPECT_EQ(menu.SelectBackColor(), 255);
    EXPECT_EQ(menu.SelectForeColor(), 16777215);
    EXPECT_EQ(menu.Color2, 65280);
    EXPECT_EQ(window.comboLists(2)->pictureList().ListCount(), 2);
    EXPECT_EQ(counters(), "00000") << "filling runs no script";
}

TEST_F(PictureListPageTest, AClickOnARowRunsItsScriptOnce) {
    window.Show();
    QApplication::processEvents();
    PictureList& menu = window.comboLists(1)->pictureList();
    ASSERT_TRUE(menu.isVisible());
    // The second row is drawn from 37.5 pixels down; a point inside its band selects it.
    const QPointF onSecond(40, PictureList::kRowPitch + 10);
    clickAt(menu, onSecond);
    EXPECT_EQ(menu.ListIndex(), 2);
    EXPECT_EQ(counters(), "01000");
    // A click below the last row selects nothing and runs nothing.
    const QPointF belowRows(40, 4 * PictureList::kRowPitch + 10);
    clickAt(menu, belowRows);
    EXPECT_EQ(counters(), "01000");
}

TEST_F(PictureListPageTest, LoadcomboMovesTheListItNamesAndRunsTheChosenRow) {
    struct Step {
        const char* list;
        const char* move;
        int32_t menuRow;
        int32_t otherRow;
        const char* counters;
    };
    const Step steps[] = {
        {"Menu", "First Item", 1, 0, "10000"},    {"Menu", "Next Item", 2, 0, "11000"},
        {"Menu", "Last Item", 3, 0, "11100"},     {"Menu", "Next Item", 3, 0, "11100"},
        {"Menu", "Previous Item", 2, 0, "12100"}, {"Menu", "next item", 2, 0, "12100"},
        {"Other", "Last Item", 2, 2, "12101"},    {"Other", "Previous Item", 2, 1, "12111"},
        {"Missing", "First Item", 2, 1, "12111"},
    };
    for (const Step& step : steps) {
        window.runAction(QString("loadcombo***Sepa***%1***Sepa***%2").arg(step.list, step.move));
        const QString what = QString("%1 %2").arg(step.list, step.move);
        EXPECT_EQ(window.comboLists(1)->pictureList().ListIndex(), step.menuRow)
            << what.toStdString();
        EXPECT_EQ(window.comboLists(2)->pictureList().ListIndex(), step.otherRow)
            << what.toStdString();
        EXPECT_EQ(counters(), step.counters) << what.toStdString();
    }
}

} // namespace
