#include "core/ExtractionFolder.h"

#include "support/ArchiveBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace korvane;
using namespace korvane::test;

TEST(ExtractionFolder, PrivateFolderUnderTheRuntimeDirectory) {
    ScopedRuntimeDir runtime;
    const QString folder = ExtractionFolder::ensure();
    ASSERT_FALSE(folder.isEmpty());
    const QString shared = ExtractionFolder::sharedPath();
    EXPECT_TRUE(shared.endsWith("/Korvane/"));
    EXPECT_EQ(QFileInfo(folder.chopped(1)).path() + "/", shared)
        << "the program's folder lies in it";
    EXPECT_EQ(folder, ExtractionFolder::path());
    for (const QString& made : {folder, shared}) {
        EXPECT_EQ(QFileInfo(made).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions())
            << made.toStdString();
    }
    QFile(folder + "x").open(QIODevice::WriteOnly);
    ExtractionFolder::deleteAllFiles();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(ExtractionFolder, SymbolicLinkIsRefused) {
    ScopedRuntimeDir runtime;
    QTemporaryDir elsewhere;
    const QString folder = ExtractionFolder::sharedPath();
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.chopped(1)));
    EXPECT_TRUE(ExtractionFolder::ensure().isEmpty());
}

TEST(ExtractionFolder, ALinkInPlaceOfTheProgramsFolderIsNeverWrittenThrough) {
    ScopedRuntimeDir runtime;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(ExtractionFolder::sharedPath()));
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
