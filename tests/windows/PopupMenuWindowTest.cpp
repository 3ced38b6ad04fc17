/*
 * Feeds small menu files to the popup menu window and checks the rows it shows and the scripts it
 * runs. A chooser callback stands in for the user: it returns the index of the row picked, or -1
 * for a dismissed menu. The picked row's scripts go to a recording runner, and itemClicked reaches
 * the rows of the last file again after the popup has ended.
 */
#include "windows/PopupMenuWindow.h"
#include "storage/ProjectStorage.h"
#include "toolkit/ActionRunner.h"
#include "toolkit/ListRowText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class RecordingRunner : public ActionRunner {
  public:
    void runAction(const QString& action) override { actions.push_back(action); }
    std::vector<QString> actions;
};

class PopupMenuWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    // The file is closed by its destructor on return, so the bytes are on disk before the caller
    // uses the path. The open is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    QString write(const QByteArray& bytes) {
        const QString path = m_folder.filePath("menu.mnu");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QStringList shownCaptions(PopupMenuWindow& window) {
        QStringList captions;
        for (const QAction* action : window.menu().actions())
            captions << action->text();
        return captions;
    }

    QTemporaryDir m_folder;
    RecordingRunner m_runner;
};

TEST_F(PopupMenuWindowTest, QuotedCommaAndDuplicateCaptionsRunTheirOwnScripts) {
    PopupMenuWindow window(&m_runner);
    int shownChoice = 2;
    window.setChooser([&](QMenu&, const QPoint&) { return shownChoice; });
    const QString path = write("\"Open, then go##qk##a***code***b\",Same##qk##first,"
                               "Same##qk##second***code***\r\n");
    EXPECT_TRUE(window.popupMenuFile(path, QPoint(10, 10)));
    EXPECT_EQ(shownCaptions(window), (QStringList{"Open, then go", "Same", "Same"}));
    // The script text ends in a separator, so an empty second script follows "second" and is run
    // too. The row is found by index: going by caption would have run the "first" script of the
    // other "Same".
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"second", ""}));
    EXPECT_FALSE(QFile::exists(path)); // the extracted copy is removed
    m_runner.actions.clear();
    // The quotes keep the comma inside the first caption, and its script splits at the code marker
    // into "a" and "b".
    window.itemClicked(0);
    window.itemClicked(1);
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"a", "b", "first"}));
}

// A huge caption shows what a row can and runs its whole script, at the cost of reading it.
TEST_F(PopupMenuWindowTest, AHugeCaptionShowsWhatARowCan) {
    PopupMenuWindow window(&m_runner);
    window.setChooser([](QMenu&, const QPoint&) { return 0; });
    const QByteArray huge(1024 * 1024, 'm');
    EXPECT_TRUE(window.popupMenuFile(write(huge + "##qk##go" + huge + "\r\n"), QPoint(10, 10)));
    // Only the caption is cut to kMaxChars; the script keeps all of its 1024 * 1024 + 2
    // characters.
    EXPECT_EQ(shownCaptions(window), QStringList{QString(ListRowText::kMaxChars, u'm')});
    EXPECT_EQ(m_runner.actions, (std::vector<QString>{"go" + QString::fromLatin1(huge)}));
}

TEST_F(PopupMenuWindowTest, MissingMemberShowsNothingAndDeletesNothing) {
    PopupMenuWindow window(&m_runner);
    bool shown = false;
    window.setChooser([&](QMenu&, const QPoint&) {
        shown = true;
        return -1;
    });
    // An unrelated menu file lies in the folder to show that the failed call removes nothing.
    const QString other = write("x##qk##y");
    EXPECT_FALSE(window.popupMenuFile(ProjectStorage::kMissingMember, QPoint()));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(QFile::exists(other));
}

TEST_F(PopupMenuWindowTest, DismissedUpperCaseSeparatorAndSecondFile) {
    PopupMenuWindow window(&m_runner);
    window.setChooser([](QMenu&, const QPoint&) { return -1; });
    window.popupMenuFile(write("One##QK##a,Two##qk##b"), QPoint());
    // The separator is matched by case, so the upper-case form stays in the caption as plain text
    // and the row has no script to run. The entry after it is not listed.
    EXPECT_EQ(shownCaptions(window), (QStringList{"One##QK##a"}));
    window.itemClicked(0);
    EXPECT_TRUE(m_runner.actions.empty());
    window.popupMenuFile(write("Three##qk##c"), QPoint());
    // A second file replaces the rows of the first instead of adding to them.
    EXPECT_EQ(shownCaptions(window), (QStringList{"Three"}));
    EXPECT_TRUE(m_runner.actions.empty());
}

} // namespace
} // namespace korvane
