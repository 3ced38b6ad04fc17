/*
 * Checks how Windows-style paths turn into paths of this file system, and how a name is joined to
 * a folder. The first test resolves against real files in a temporary folder, because the spelling
 * found on disk decides the result. The second changes the application folder, which belongs to
 * PathResolver itself and not to an object, so it saves the old value first and restores it last.
 */
#include "core/PathResolver.h"

#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(PathResolver, ProjectPathsBecomeNativePaths) {
    TempFolder dir;
    dir.write("Data/Fonts/Nice.TTF", "f");
    dir.write("Data/sound/Intro.mp3", "m");
    const QString root = dir.path();

    // Parts found on disk take the spelling used there (fonts becomes Fonts), parts not found stay
    // as typed, doubled separators collapse and a trailing one is kept.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {root + "\\data\\fonts\\nice.ttf", root + "/Data/Fonts/Nice.TTF"},
        {root + "\\\\Data\\\\sound\\\\", root + "/Data/sound/"},
        {root + "/DATA//SOUND/intro.MP3", root + "/Data/sound/Intro.mp3"},
        {root + "\\Data\\new folder\\file.txt", root + "/Data/new folder/file.txt"},
        {root + "\\data\\Missing\\x", root + "/Data/Missing/x"},
        {"C:\\", "/"},
        {"\\", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathResolver::resolve(c.in), c.out) << c.in.toStdString();

    // A drive-letter path is read from the root of this file system.
    EXPECT_EQ(PathResolver::resolve("D:" + QString(root).replace('/', '\\') + "\\data"),
              root + "/Data");
}

TEST(PathResolver, ApplicationFolderAndTheRootRule) {
    const QString saved = PathResolver::applicationFolder();
    PathResolver::setApplicationFolder("/media/cdrom/");
    EXPECT_EQ(PathResolver::applicationFolder(), "/media/cdrom");
    EXPECT_EQ(PathResolver::applicationFolderWithSeparator(), "/media/cdrom\\");
    PathResolver::setApplicationFolder("/");
    EXPECT_EQ(PathResolver::applicationFolderWithSeparator(), "/")
        << "the root gets no second separator";
    EXPECT_EQ(PathResolver::joinFolder("/", "Data\\scr.res"), "/Data\\scr.res");
    EXPECT_EQ(PathResolver::joinFolder("/ab", "Data"), "/ab\\Data")
        << "short folders are not roots";
    EXPECT_EQ(PathResolver::joinFolder("C:\\", "Data"), "C:\\Data");
    PathResolver::setApplicationFolder(saved);
}
