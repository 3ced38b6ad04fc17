#include "core/ExtractionFolder.h"

#include "support/ArchiveBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(ExtractionFolder, PrivateFolderUnderTheRuntimeDirectory) {
    ScopedRuntimeDir runtime;
    const QString folder = ExtractionFolder::ensure();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith("/Korvane/"));
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    QFile(folder + "x").open(QIODevice::WriteOnly);
    ExtractionFolder::deleteAllFiles();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST(ExtractionFolder, SymbolicLinkIsRefused) {
    ScopedRuntimeDir runtime;
    QTemporaryDir elsewhere;
    const QString folder = ExtractionFolder::path();
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.chopped(1)));
    EXPECT_TRUE(ExtractionFolder::ensure().isEmpty());
}
