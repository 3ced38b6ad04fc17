/*
 * Checks whether a path counts as lying inside a folder, using real files and links in a temporary
 * directory. One table runs through all the cases, each with a phrase that names it when it fails.
 */
#include "core/FolderContainment.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

// Inside is decided on real paths: "..", links that leave the folder, look-alike neighbours and
// missing files are all outside; a link from outside into the folder is inside.
TEST(FolderContainment, DecidesOnRealPaths) {
    TempFolder dir;
    dir.write("disc/Data/page.html", "p");
    // The name "disc2" begins with "disc", so a plain comparison of text prefixes would wrongly
    // take this file as inside.
    dir.write("disc2/other.html", "o");
    dir.write("secret.txt", "s");
    const QString disc = dir.file("disc");
    // The two links point in opposite directions: away.txt lies in the folder but leads out, and
    // shortcut lies outside but leads in. The target decides in both cases.
    ASSERT_TRUE(QFile::link(dir.file("secret.txt"), dir.file("disc/Data/away.txt")));
    ASSERT_TRUE(QFile::link(dir.file("disc/Data"), dir.file("shortcut")));

    // The over-long path leads to an existing page, as each "/." changes nothing. The repeated
    // pairs alone come to about kMaxPathLength characters and the folder in front takes it past
    // the limit, so its length is the reason it is refused.
    const struct {
        const char* what;
        QString folder;
        QString path;
        bool inside;
    } cases[] = {
        {"a file of the folder", disc, disc + "/Data/page.html", true},
        {"the folder itself", disc, disc, true},
        {"the folder given with a trailing separator", disc + "/", disc + "/Data/page.html", true},
        {"a sub-folder", disc, disc + "/Data", true},
        {"folded dots that stay inside", disc, disc + "/Data/../Data/./page.html", true},
        {"dots that climb out", disc, disc + "/Data/../../secret.txt", false},
        {"a neighbour whose name starts alike", disc, dir.file("disc2/other.html"), false},
        {"a link inside that points outside", disc, disc + "/Data/away.txt", false},
        {"a link outside that points inside", disc, dir.file("shortcut/page.html"), true},
        {"a missing file", disc, disc + "/Data/missing.html", false},
        {"a missing folder", dir.file("nowhere"), disc + "/Data/page.html", false},
        {"an empty path", disc, QString(), false},
        {"an empty folder", QString(), disc + "/Data/page.html", false},
        {"the root holds everything", "/", disc + "/Data/page.html", true},
        {"an over-long path", disc,
         disc + "/Data" + QStringLiteral("/.").repeated(FolderContainment::kMaxPathLength / 2) +
             "/page.html",
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderContainment::contains(c.folder, c.path), c.inside) << c.what;
}
