/*
 * Exercises a list control that loads rows from a text file, shows them in a combo box or in a
 * picture list, and runs the script stored with a chosen row. The tests write a small file into a
 * temporary folder, load it with gocombo, then drive the control through navigation calls or
 * synthetic key and mouse events. A recording runner keeps the actions in order of arrival, so
 * whole sequences are compared. The second fixture switches the control to list mode and points
 * the application folder at the temporary one, against which picture paths in the rows are
 * resolved.
 */
#include "controls/lists/ComboList.h"
#include "controls/lists/PictureList.h"
#include "core/PathResolver.h"
#include "toolkit/ActionRunner.h"
#include "toolkit/ListRowText.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class RecordingRunner : public ActionRunner {
  public:
    // Empty actions are recorded too, so a script piece with no text shows up as "" in the
    // expected sequences.
    void runAction(const QString& action) override { actions.push_back(action); }
    std::vector<QString> actions;
};

class ComboListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_list.setActionRunner(&m_runner);
        m_list.events().Click = [this] { ++m_clicks; };
        m_list.Move(0, 0, 3000, 1500);
    }
    // Every call reuses the same file name, and opening with WriteOnly truncates what the last
    // call left. The QFile closes when it goes out of scope, so the bytes are on disk before the
    // caller loads the path.
    QString write(const QByteArray& bytes) {
        const QString path = m_folder.filePath("list.cmb");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_folder;
    // Declared before m_list, so it is destroyed after the list that was given its address.
    RecordingRunner m_runner;
    ComboList m_list;
    int m_clicks = 0;
};

TEST_F(ComboListTest, FileItemsQuotedUnquotedAndWithoutSeparator) {
    struct Case {
        const char* name;
        QByteArray file;
        QStringList texts;
        QStringList scripts;
    };
    // An entry is its text, then ##qk##, then its script. The quoted case puts two entries on one
    // line: the comma between the quotes divides them, while the one inside "One, two" is text.
    // Reading ends at the first entry without a separator, so Broken keeps its text, gets no
    // script, and Gamma is not read.
    const Case cases[] = {
        {"quoted",
         "\"One, two##qk##go***Sepa***1\",\"Three##qk##a***code***b\"\r\n",
         {"One, two", "Three"},
         {"go***Sepa***1", "a***code***b"}},
        {"unquoted", "Alpha##qk##x\r\nBeta##qk##y\r\n", {"Alpha", "Beta"}, {"x", "y"}},
        {"no separator", "Alpha##qk##x\r\nBroken\r\nGamma##qk##z\r\n", {"Alpha", "Broken"}, {"x"}},
        {"missing file", QByteArray(), {}, {}},
    };
    for (const Case& c : cases) {
        // A default QByteArray is null, which marks the case where no file is written and the path
        // leads nowhere.
        const QString path = c.file.isNull() ? m_folder.filePath("none.cmb") : write(c.file);
        // The same list is loaded again for each case, so a load must also drop the former rows,
        // even when the file is missing.
        m_list.gocombo(path);
        QStringList texts;
        for (int i = 0; i < m_list.entryCount(); ++i)
            texts << m_list.entryText(i);
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(m_list.scripts().items(), c.scripts) << c.name;
        EXPECT_EQ(m_list.currentEntry(), -1) << c.name;
    }
    // Loading alone selects no entry and must not run a script.
    EXPECT_TRUE(m_runner.actions.empty());
}

// One huge entry costs no more than reading it: the combo box and the rows show what a row can,
// and the scripts stay whole. Laying out a 50 MB entry froze the page for minutes.
TEST_F(ComboListTest, AHugeEntryShowsWhatARowCanAndKeepsItsScript) {
    const QByteArray huge(1024 * 1024, 'x');
    // The second entry has a text of 1 MiB and a script of 1 MiB plus four characters; short
    // entries on both sides show that its neighbours are still read properly.
    const QString path =
        write("Short##qk##s\r\n" + huge + "##qk##long" + huge + "\r\nLast##qk##l\r\n");
    for (const bool listMode : {false, true}) {
        m_list.setliston(listMode);
        m_list.gocombo(path);
        ASSERT_EQ(m_list.entryCount(), 3) << listMode;
        EXPECT_EQ(m_list.entryText(1), QString(ListRowText::kMaxChars, u'x')) << listMode;
        EXPECT_EQ(m_list.entryText(2), "Last") << listMode;
        // Scripts and combo entries count from 0 but picture list rows from 1, so List(1) and
        // Caption(2) belong to the same entry.
        EXPECT_EQ(m_list.scripts().List(1), "long" + QString::fromLatin1(huge)) << listMode;
        // The picture list is filled in both modes, not just when it is the visible one.
        ASSERT_EQ(m_list.pictureList().ListCount(), 3) << listMode;
        EXPECT_EQ(m_list.pictureList().Caption(2).size(), ListRowText::kMaxChars) << listMode;
    }
}

TEST_F(ComboListTest, NavigationRunsTheNewEntrysScriptPieceByPiece) {
    // A's script splits at ***code*** into a1 and a2. B's ends with the separator, which leaves an
    // empty last piece that is still run, while C's script is empty as a whole and runs nothing.
    m_list.gocombo(write("A##qk##a1***code***a2\r\nB##qk##b***code***\r\nC##qk##\r\n"));
    m_list.BackItem(); // no current entry: nothing
    EXPECT_TRUE(m_runner.actions.empty());
    m_list.NextItem(); // no current entry: the first
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a1", "a2"}));
    m_list.NextItem();
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a1", "a2", "b", ""}));
    m_runner.actions.clear();
    m_list.LastItem(); // empty script: Click only
    m_list.NextItem(); // at the last entry: nothing
    EXPECT_TRUE(m_runner.actions.empty());
    // Two steps by NextItem and one by LastItem raise Click; BackItem without a current entry and
    // NextItem at the end raise none.
    EXPECT_EQ(m_clicks, 3);
    // FristItem runs the script again even when the first entry is already current, so two calls
    // give a1, a2 twice.
    m_list.FristItem();
    m_list.FristItem();
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a1", "a2", "a1", "a2"}));
}

TEST_F(ComboListTest, TypingRunsNothingButPickAndEnterDo) {
    m_list.gocombo(write("A##qk##a\r\nB##qk##b\r\n"));
    m_list.setTextn("B");
    QLineEdit* edit = m_list.comboBox()->lineEdit();
    // Changing the edit text stands for typing: it may match an entry, but nothing runs until
    // Enter.
    edit->setText("A");
    EXPECT_TRUE(m_runner.actions.empty());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    // Enter runs the entry that matches the text now in the edit, A, and not B, which was set
    // before it.
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a"}));
    // The signal a pick by the user raises; its index counts from 0, so 1 is entry B.
    emit m_list.comboBox()->activated(1);
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a", "b"}));
}

class ComboListModeTest : public ComboListTest {
  protected:
    void SetUp() override {
        ComboListTest::SetUp();
        // The application folder is one setting for the whole process, so the old value is kept
        // here and put back in TearDown, which GoogleTest calls even after a failed assertion in
        // the test.
        m_oldFolder = PathResolver::applicationFolder();
        PathResolver::setApplicationFolder(m_folder.path());
        m_list.setliston(true);
        m_list.Move(0, 0, float(Twips::fromPixels(150)), float(Twips::fromPixels(200)));
        m_list.show();
    }
    void TearDown() override { PathResolver::setApplicationFolder(m_oldFolder); }
    void clickRow(double y) {
        PictureList& rows = m_list.pictureList();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // On release the set of held buttons is empty, because Qt reports the state after the
            // event there.
            QMouseEvent event(type, QPointF(60, y), QPointF(60, y), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&rows, &event);
        }
    }
    QString m_oldFolder;
};

TEST_F(ComboListModeTest, PicturePathRuleAndRowsFromTheFile) {
    QDir(m_folder.path()).mkpath("pics");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(m_folder.filePath("pics/a.png")));
    ASSERT_TRUE(red.save(m_folder.filePath("pics/a.jpeg")));
    // *#DES#* divides a row's text into caption, second line and picture path. The path starts
    // with a slash yet is looked up below the application folder, here the temporary one.
    m_list.gocombo(write("\"One*#DES#*first*#DES#*/pics/a.png##qk##x\"\r\n"
                         "\"Two*#DES#*second*#DES#*/pics/a.jpeg##qk##y\"\r\nThree##qk##z\r\n"));
    PictureList& rows = m_list.pictureList();
    ASSERT_EQ(rows.ListCount(), 3);
    EXPECT_EQ(rows.Caption(1), "One");
    EXPECT_EQ(rows.Caption(3), "Three");
    EXPECT_TRUE(rows.isVisible());
    EXPECT_FALSE(m_list.comboBox()->isVisible());
    // Both probes look at the same spot near a row's top left corner, within the 8 x 8 icon if one
    // is drawn; the second row starts at y = 38.
    const QImage& s = rows.surface();
    EXPECT_EQ(s.pixel(4, 7), QColor(Qt::red).rgb());      // three-letter extension: an icon
    EXPECT_NE(s.pixel(4, 38 + 7), QColor(Qt::red).rgb()); // four letters: none
}

TEST_F(ComboListModeTest, ClickRunsOnceAndKeysAndNavigationRunTheirRow) {
    m_list.gocombo(write("A##qk##a\r\nB##qk##b\r\n"));
    // With the second row starting at 38, y = 50 hits B; a press and its release together must run
    // the script once, not twice.
    clickRow(50);
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"b"}));
    clickRow(150); // below the rows: nothing runs
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"b"}));
    m_list.FristItem();
    m_list.FristItem();
    m_list.NextItem();
    m_list.NextItem(); // at the last row: nothing
    m_list.BackItem();
    // After the click's b, the two FristItem calls give a and a, NextItem gives b, the next one
    // nothing, and BackItem a.
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"b", "a", "a", "b", "a"}));
    EXPECT_EQ(m_clicks, 0); // list mode raises no event of its own
}

TEST_F(ComboListTest, BagDropsSelectionColours) {
    m_list.setsbcolor(0x123456);
    m_list.setliston(true);
    PropertyBag bag;
    m_list.writeProperties(bag);
    ComboList copy;
    copy.readProperties(bag);
    // The colour set above differs from this value, so a colour carried over by the bag would be
    // noticed, while the list mode does come through.
    EXPECT_EQ(copy.sbcolor(), 0xF2A871);
    EXPECT_TRUE(copy.liston());
}

} // namespace
} // namespace korvane
