/*
 * Runs copies between real folders inside a temporary folder and checks both the reported outcome
 * and what is on disk afterwards. The fixture lays out a small source tree under disc and an empty
 * target. A test builds a job from a source path and a target folder, calls plan() and then run();
 * the replace setting and an early cancel go between the two. Leftovers are found by listing the
 * whole target, so a stray temporary file fails the comparison.
 */
#include "services/FileCopyJob.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace korvane {
namespace {

using test::readFile;

class FileCopyJobTest : public ::testing::Test {
  protected:
    // The sizes cover a short text, an empty file and 3 MiB + 7 = 3,145,735 bytes, which is no
    // multiple of a power-of-two block, so a copy in such blocks ends with a short one.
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
        // The iterator gives no fixed order, so the list is sorted to compare with the literal
        // lists in the tests.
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
    // The three sources add up to 5 + 0 + 3,145,735 = 3,145,740 bytes, and the progress count has
    // to end at the planned total.
    EXPECT_EQ(job.copiedBytes(), job.totalBytes());
    EXPECT_EQ(leftInTarget(),
              (QStringList{"Data", "Data/a.txt", "Data/empty.txt", "Data/sub", "Data/sub/b.bin"}));
}

// The process's mask must not take bits away from the copy, whether or not it would strip
// the source's own.
TEST_F(FileCopyJobTest, KeepsPermissionsAndTheOwnerMayAlwaysWrite) {
    const QString tool = folder.write("disc/tool.sh", "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup);
    const QString locked = folder.write("disc/locked.txt", "locked");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup);
    // tool.sh is 0750 and locked.txt 0440. Mask 022 takes nothing from 0750, while 077 would
    // reduce it to 0700, so only the second round shows up a copy that leaves its mode to the
    // mask.
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        const mode_t previous = ::umask(mask);
        // Written in octal, the masks give the folders 22 and 77, so the second round meets no
        // files of the first. The test doesn't create them; the job has to.
        const QString into = target(QString::number(mask, 8));
        for (const char* name : {"tool.sh", "locked.txt"}) {
            FileCopyJob job(disc(name), into, false);
            ASSERT_TRUE(job.plan());
            EXPECT_EQ(job.run(), FileCopyJob::Outcome::Completed) << name;
        }
        ::umask(previous);
        // Qt reports owner, current user, group and others in separate digits; 0x7077 drops the
        // current user's, which depend on who runs the test.
        EXPECT_EQ(QFileInfo(into + "/tool.sh").permissions() & 0x7077,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::ExeGroup)
            << "mask " << qPrintable(QString::number(mask, 8));
        // The source is read-only, 0440; the copy comes out as 0640, with the owner's write bit
        // added.
        EXPECT_EQ(QFileInfo(into + "/locked.txt").permissions() & 0x7077,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
            << "mask " << qPrintable(QString::number(mask, 8));
    }
}

TEST_F(FileCopyJobTest, LeavesOutLinksAndSpecialFilesOfTheSource) {
    const QString outsideFile = folder.write("outside/secret.txt", "secret");
    ASSERT_TRUE(QFile::link(outsideFile, disc("Data/file-link")));
    ASSERT_TRUE(QFile::link(folder.file("outside"), disc("Data/sub/folder-link")));
    // Opening a pipe for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(disc("Data/pipe")).constData(), 0644), 0);
    FileCopyJob job(disc("Data"), target(), false);
    ASSERT_TRUE(job.plan());
    // Only a.txt, empty.txt and sub/b.bin count; the two links and the pipe are already left out
    // while planning.
    EXPECT_EQ(job.fileCount(), 3);
    EXPECT_EQ(job.run(), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(leftInTarget(),
              (QStringList{"Data", "Data/a.txt", "Data/empty.txt", "Data/sub", "Data/sub/b.bin"}));
}

// A destination name taken by a folder or a link fails the copy and nothing is written
// through the link, whether the destination folder is the target or one inside it.
TEST_F(FileCopyJobTest, NeverWritesOverAFolderOrThroughALink) {
    const QString outsideFile = folder.write("outside/a.txt", "outside");
    struct Case {
        const char* name;
        void (*take)(const QString& path, const QString& outside);
    };
    const Case cases[] = {
        {"folder", [](const QString& path, const QString&) { QDir().mkpath(path); }},
        {"link", [](const QString& path, const QString& outside) { QFile::link(outside, path); }},
    };
    for (const Case& c : cases) {
        for (const bool inFolder : {false, true}) {
            const QString into = target(QStringLiteral("%1-%2").arg(c.name).arg(inFolder));
            QDir().mkpath(into + "/Data");
            c.take(into + (inFolder ? "/Data/a.txt" : "/a.txt"), outsideFile);
            FileCopyJob job(inFolder ? disc("Data") : disc("Data/a.txt"), into, false);
            // A taken name doesn't stop the planning; the failure comes from run().
            ASSERT_TRUE(job.plan());
            EXPECT_EQ(job.run(), FileCopyJob::Outcome::Failed) << c.name << " " << inFolder;
            EXPECT_TRUE(job.error().startsWith("The file cannot be written"))
                << qPrintable(job.error());
        }
    }
    EXPECT_EQ(readFile(outsideFile), "outside");
}

TEST_F(FileCopyJobTest, ReplacesAnExistingFileWholeOrKeepsItWhenAsked) {
    const QString mine = folder.write("target/a.txt", "mine, and longer than the new one");
    // The old file is read-only, yet the second job below still has to replace it.
    QFile::setPermissions(mine, QFile::ReadOwner);
    FileCopyJob keep(disc("Data/a.txt"), target(), false);
    ASSERT_TRUE(keep.plan());
    EXPECT_EQ(keep.existingDestinations(), QStringList{"a.txt"});
    // The choice is made after plan() has listed the conflicts and before run(). A job that skips
    // its only file still ends as Completed.
    keep.setReplaceExisting(false);
    EXPECT_EQ(keep.run(), FileCopyJob::Outcome::Completed);
    EXPECT_EQ(readFile(target("a.txt")), "mine, and longer than the new one");

    FileCopyJob replace(disc("Data/a.txt"), target(), false);
    ASSERT_TRUE(replace.plan());
    EXPECT_EQ(replace.run(), FileCopyJob::Outcome::Completed);
    // The old text has 33 bytes and the new one 5, so writing in place without cutting the file
    // would leave 28 old bytes.
    EXPECT_EQ(readFile(target("a.txt")), "alpha") << "no tail of the old file remains";
    EXPECT_EQ(leftInTarget(), QStringList{"a.txt"});
}

TEST_F(FileCopyJobTest, CancelledCopyWritesNothing) {
    FileCopyJob job(disc("Data"), target(), true);
    ASSERT_TRUE(job.plan());
    // The request comes before run() and must not be lost when it starts; not even the Data folder
    // may be created.
    job.cancel();
    EXPECT_EQ(job.run(), FileCopyJob::Outcome::Cancelled);
    EXPECT_TRUE(leftInTarget().isEmpty());
}

// A copy stopped between two blocks of a large file leaves the destination as it was, and no
// temporary file; one that finished first left the whole new file.
TEST_F(FileCopyJobTest, StoppedMidwayLeavesTheFileWholeOrAsItWas) {
    const QByteArray large(20 * 1024 * 1024 + 3, 'L');
    folder.write("disc/large.bin", large);
    folder.write("target/large.bin", "before");
    FileCopyJob job(disc("large.bin"), target(), false);
    ASSERT_TRUE(job.plan());
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        job.run();
        finished = true;
    });
    // Waits until some bytes are copied. The finished flag ends the wait when run() returns
    // without having counted any.
    while (!finished && job.copiedBytes() == 0)
        std::this_thread::yield();
    job.cancel();
    worker.join();
    const QByteArray now = readFile(target("large.bin"));
    // Timing decides which of the two it is, so both are accepted, but a part of the new file or a
    // mixture is not.
    EXPECT_TRUE(now == "before" || now == large) << now.size() << " bytes";
    EXPECT_EQ(leftInTarget(), QStringList{"large.bin"});
}

} // namespace
} // namespace korvane
