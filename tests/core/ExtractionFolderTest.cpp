/*
 * Checks the folder a running program extracts files into, which lies inside a folder shared by
 * all its instances. The tests call ensure to make the folder, put files or symbolic links in its
 * way, and call deleteAllFiles to see what goes and what stays. Links must not lead the program to
 * write or delete elsewhere.
 */
#include "core/ExtractionFolder.h"

#include "support/ArchiveBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <unistd.h>

using namespace korvane;
using namespace korvane::test;

TEST(ExtractionFolder, PrivateFolderUnderTheRuntimeDirectory) {
    ScopedRuntimeDir runtime;
    const QString folder = ExtractionFolder::ensure();
    ASSERT_FALSE(folder.isEmpty());
    const QString shared = ExtractionFolder::sharedPath();
    EXPECT_TRUE(shared.endsWith("/Korvane/"));
    // The folder path ends in a separator, which is cut off first; otherwise QFileInfo would give
    // the folder itself and not its parent.
    EXPECT_EQ(QFileInfo(folder.chopped(1)).path() + "/", shared)
        << "the program's folder lies in it";
    EXPECT_EQ(folder, ExtractionFolder::path());
    for (const QString& made : {folder, shared}) {
        // No read or write right may be left to the group or to others, on either folder.
        EXPECT_EQ(QFileInfo(made).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions())
            << made.toStdString();
    }
    QFile(folder + "x").open(QIODevice::WriteOnly);
    ExtractionFolder::deleteAllFiles();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    // The program's own folder has gone along with its files, leaving the shared one empty.
    EXPECT_TRUE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(ExtractionFolder, SymbolicLinkIsRefused) {
    ScopedRuntimeDir runtime;
    QTemporaryDir elsewhere;
    const QString folder = ExtractionFolder::sharedPath();
    // A link stands where the shared folder should be, so ensure gives an empty path instead of
    // following it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.chopped(1)));
    EXPECT_TRUE(ExtractionFolder::ensure().isEmpty());
}

TEST(ExtractionFolder, ALinkInPlaceOfTheProgramsFolderIsNeverWrittenThrough) {
    ScopedRuntimeDir runtime;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(ExtractionFolder::sharedPath()));
    // The link takes the name made from this process's id. Unlike a link at the shared folder,
    // this one does not make ensure fail: a real folder is returned, and the link is still there
    // after the deletion.
    const QString named = ExtractionFolder::sharedPath() + QString::number(::getpid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), named));
    const QString folder = ExtractionFolder::ensure();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_FALSE(QFileInfo(folder.chopped(1)).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ExtractionFolder::deleteAllFiles();
    EXPECT_TRUE(QFileInfo(named).isSymLink()) << "only a folder of a program that is gone goes";
    EXPECT_TRUE(QDir(elsewhere.path()).exists());
}

// The program's discard thread may still take files away while the folder goes at the exit: a
// file listed and then gone before its turn must not keep the folder there.
TEST(ExtractionFolder, TheFolderGoesWhileAnotherThreadTakesItsFilesAway) {
    ScopedRuntimeDir runtime;
    const QString folder = ExtractionFolder::ensure();
    ASSERT_FALSE(folder.isEmpty());
    QStringList names;
    // Thousands of files keep both deletions busy long enough to overlap.
    for (int i = 0; i < 4000; ++i) {
        names << folder + QString::number(i);
        ASSERT_TRUE(QFile(names.back()).open(QIODevice::WriteOnly));
    }
    std::atomic<bool> started{false};
    std::thread takeAway([&] {
        started = true;
        for (const QString& name : names)
            ::unlink(QFile::encodeName(name).constData());
    });
    // Waiting for the thread to start keeps deleteAllFiles from finishing before there is anything
    // to compete with.
    while (!started)
        std::this_thread::yield();
    ExtractionFolder::deleteAllFiles();
    // The thread uses names by reference and must end before the checks and before the list goes
    // out of scope.
    takeAway.join();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the folder stayed";
    EXPECT_TRUE(QDir(ExtractionFolder::sharedPath())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
}
