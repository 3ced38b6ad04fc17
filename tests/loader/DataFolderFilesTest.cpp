/*
 * Checks that looking up files in the project's data folder ignores letter case and costs one
 * folder listing per build, however many objects ask. The page tests compare a running count of
 * listings around whole builds; the last test calls the lookup directly, in and out of build
 * scopes, adding files between the calls to show when a listing is taken anew.
 */
#include "loader/DataFolderFiles.h"
#include "core/PathResolver.h"
#include "loader/PageBuilder.h"
#include "runtime/PageSurface.h"

#include "support/ui/ProjectPageTest.h"
#include "toolkit/IconFixture.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString label(int index) {
    return record({"obj2", QString::number(index), "label", "0", "0", "300", "900"});
}

class DataFolderFilesTest : public ProjectPageTest {
  protected:
    // Page 1 has one label and page 2 has forty, so a listing made per label would show as a
    // higher count on page 2.
    void SetUp() override {
        QStringList records;
        for (int index = 1; index <= 40; ++index)
            records << label(index);
        project.page("1", {label(1)});
        project.page("2", records);
        project.dataFile("unrelated.txt", "x");
        ASSERT_TRUE(openProject());
    }
    // The number of folders the build listed to find names.
    int buildAndCountListings(const QString& page) {
        // The counter only has meaning as a difference, since earlier builds have already raised
        // it.
        const int before = PathResolver::folderListings();
        EXPECT_TRUE(buildPage(page));
        return PathResolver::folderListings() - before;
    }
};

} // namespace

TEST_F(DataFolderFilesTest, APageOfLabelsListsTheDataFolderOnceAndTheNextBuildSeesANewCursor) {
    // This first count is dropped, so listings made only once after opening cannot raise the
    // baseline taken from the second build.
    buildAndCountListings("1");
    const int onePage = buildAndCountListings("1");
    EXPECT_EQ(buildAndCountListings("2"), onePage)
        << "forty labels look up their cursors in the listing one label needs";
    EXPECT_EQ(window.labels(3)->MouseIcon().Type(), Picture::None);

    // Added between two builds, with the letter case of another file system.
    project.dataFile("2P3LECUR.ICO", solidIconFile(32, 0xFF00FF00));
    EXPECT_EQ(buildAndCountListings("2"), onePage);
    EXPECT_EQ(window.labels(3)->MouseIcon().Type(), Picture::Icon);
    EXPECT_EQ(window.labels(3)->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window.labels(4)->MouseIcon().Type(), Picture::None);
}

TEST(DataFolderFiles, FindsByNameWithoutRegardToCaseInsideAndOutsideABuild) {
    PageProject project;
    project.dataFile("Hand.ico", "icon");
    const QString app = project.appFolder();
    const QString expected = QDir(project.folder()).filePath("Data/Hand.ico");
    EXPECT_EQ(DataFolderFiles::find(app, "hand.ICO"), expected);
    EXPECT_EQ(DataFolderFiles::find(app, "missing.ico"), QString());
    {
        // The scopes are named objects because each lasts until its block ends. The lookup of
        // HAND.ico comes before late.ico is written, so the outer listing is already fixed; the
        // nested scope lists afresh and finds the new file.
        const DataFolderFiles::BuildScope outer;
        EXPECT_EQ(DataFolderFiles::find(app, "HAND.ico"), expected);
        project.dataFile("late.ico", "icon");
        EXPECT_EQ(DataFolderFiles::find(app, "late.ico"), QString()) << "listed once per build";
        {
            const DataFolderFiles::BuildScope nested;
            EXPECT_EQ(DataFolderFiles::find(app, "late.ico"),
                      QDir(project.folder()).filePath("Data/late.ico"));
        }
    }
    // With both scopes ended, the old listing no longer answers.
    EXPECT_NE(DataFolderFiles::find(app, "late.ico"), QString());
}
