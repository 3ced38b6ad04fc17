#include "services/FileCopyJob.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::readFile;

class FileCopyJobTest : public ::testing::Test {
  protected:
    FileCopyJobTest() {
        folder.write("disc/Data/a.txt", "alpha");
        folder.write("disc/Data/empty.txt", "");
        folder.write("disc/Data/sub/b.bin", QByteArray(3 * 1024 * 1024 + 7, 'b'));
        QDir().mkpath(target());
    }
    QString disc(const QString& name) const { return folder.file("disc/" + name); }
    QString target(const QString& name = {}) const {
        return name.isEmpty() ? folder.file("target") : folder.file("target/" + name);
    }
    // Every entry under the target, hidden ones too: what a copy leaves behind.
    QStringList leftInTarget() const {
        QStringList entries;
        QDirIterator it(target(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << QDir(target()).relativeFilePath(it.next());
        entries.sort();
        return entries;
    }

    test::TempFolder folder;
};

TEST_F(FileCopyJobTest, CopiesEveryByteAndLeavesNoTemporaryFiles) {
    FileCopyJob job(disc("Data"), target(), false);
    ASSERT_TRUE(job.plan());
    EXPECT_EQ(job.run(), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("Data/a.txt")), "alpha");
    EXPECT_EQ(readFile(target("Data/sub/b.bin")), readFile(disc("Data/sub/b.bin")));
    EXPECT_TRUE(QFileInfo::exists(target("Data/empty.txt")));
    EXPECT_EQ(QFileInfo(target("Data/empty.txt")).size(), 0);
    EXPECT_EQ(job.copiedBytes(), job.totalBytes());
    EXPECT_EQ(leftInTarget(),
              (QStringList{"Data", "Data/a.txt", "Data/empty.txt", "Data/sub", "Data/sub/b.bin"}));
}

TEST_F(FileCopyJobTest, KeepsPermissionsAndTheOwnerMayAlwaysWrite) {
    const QString tool = folder.write("disc/tool.sh", "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup);
    const QString locked = folder.write("disc/locked.txt", "locked");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup);
    for (const char* name : {"tool.sh", "locked.txt"}) {
        FileCopyJob job(disc(name), target(), false);
        ASSERT_TRUE(job.plan());
        EXPECT_EQ(job.run(), FileCopyJob::Outcome::Completed) << name;
    }
    EXPECT_EQ(QFileInfo(target("tool.sh")).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                  QFile::ExeGroup);
    EXPECT_TRUE(QFileInfo(target("locked.txt")).permissions() & QFile::WriteOwner);
    EXPECT_FALSE(QFileInfo(target("locked.txt")).permissions() & QFile::WriteGroup);
}

TEST_F(FileCopyJobTest, ReplacesAnExistingFileWholeOrKeepsItWhenAsked) {
    const QString mine = folder.write("target/a.txt", "mine, and longer than the new one");
    QFile::setPermissions(mine, QFile::ReadOwner);
    FileCopyJob keep(disc("Data/a.txt"), target(), false);
    ASSERT_TRUE(keep.plan());
    EXPECT_EQ(keep.existingDestinations(), QStringList{"a.txt"});
    keep.setReplaceExisting(false);
    EXPECT_EQ(keep.run(), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("a.txt")), "mine, and longer than the new one");

    FileCopyJob replace(disc("Data/a.txt"), target(), false);
    ASSERT_TRUE(replace.plan());
    EXPECT_EQ(replace.run(), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("a.txt")), "alpha") << "no tail of the old file remains";
    EXPECT_EQ(leftInTarget(), QStringList{"a.txt"});
}

TEST_F(FileCopyJobTest, CancelledCopyWritesNothing) {
    FileCopyJob job(disc("Data"), target(), true);
    ASSERT_TRUE(job.plan());
    job.cancel();
    EXPECT_EQ(job.run(), FileCopyJob::Outcome::Cancelled);
    EXPECT_TRUE(leftInTarget().isEmpty());
}

} // namespace
} // namespace korvane
