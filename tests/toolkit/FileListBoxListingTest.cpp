#include "toolkit/FileListBox.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

// Makes a folder the current one for the life of the test, as the runtime's start folder is
// when a window creates its file lists.
class CurrentFolder {
  public:
    explicit CurrentFolder(const QString& path) : m_previous(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    QString m_previous;
};

// A list created in a folder that gains its file only afterwards sees the file through every
// member that reads entries: the folder is read when the entries are first asked for, not when
// the list is created.
TEST(FileListBoxListing, EveryReadingMemberSeesFilesMadeAfterTheListWasCreated) {
    struct Case {
        const char* name;
        std::function<bool(FileListBox&)> seesLateFile;
    };
    const Case cases[] = {
        {"ListCount", [](FileListBox& b) { return b.ListCount() == 1; }},
        {"List", [](FileListBox& b) { return b.List(0) == "late.txt"; }},
        {"ListIndex and FileName",
         [](FileListBox& b) { return b.setListIndex(0) && b.FileName() == "late.txt"; }},
        {"ListCount by name", [](FileListBox& b) { return b.getProperty("ListCount") == 1; }},
        {"List by name",
         [](FileListBox& b) { return b.callMethod("List", {0}) == QVariant("late.txt"); }},
        {"ListIndex and FileName by name",
         [](FileListBox& b) {
             return b.letProperty("ListIndex", 0) && b.getProperty("FileName") == "late.txt";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const CurrentFolder current(folder.path());
        FileListBox files;
        folder.write("late.txt", "1");
        EXPECT_TRUE(c.seesLateFile(files));
    }
}

TEST(FileListBoxListing, AShownListReadsTheFolderWhenShownAndWhenASettingChanges) {
    test::TempFolder folder;
    const CurrentFolder current(folder.path());
    QWidget window;
    auto* files = new FileListBox(&window);
    folder.write("a.txt", "1");
    window.show();
    folder.write("b.txt", "2");
    EXPECT_EQ(files->ListCount(), 1) << "the folder is read when the list is shown";

    files->setPattern("*.txt");
    folder.write("c.txt", "3");
    EXPECT_EQ(files->ListCount(), 2) << "a shown list follows its settings at once";
    EXPECT_TRUE(files->Refresh());
    EXPECT_EQ(files->ListCount(), 3);

    // A hidden list reads its new settings' folder only when asked.
    window.hide();
    ASSERT_TRUE(files->setPath(folder.path()));
    folder.write("d.txt", "4");
    EXPECT_EQ(files->List(3), "d.txt");
}

} // namespace
} // namespace korvane
