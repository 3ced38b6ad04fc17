// Two programs started on one disc extract the same members at once. Each extracts into a folder
// of its own: neither takes the other's fresh copy away as an older copy of its name. A program
// that makes its folder removes the folders of programs that have gone (killed), never the folder
// of a program that still runs. The other program here is a copy of this test program that
// extracts the disc's page whenever it is told to.

#include "core/ExtractionFolder.h"
#include "core/PathResolver.h"
#include "storage/ProjectStorage.h"
#include "support/ArchiveBuilder.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include <sys/stat.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The disc the other program extracts from.
const char kDiscVariable[] = "KORVANE_OTHER_PROGRAM_DISC";
// What the other program writes before the path of each copy it made.
const char kCopyMark[] = "copy: ";
const QString kPage = QStringLiteral("sys1 .esr");

// The file's number on its disc: a copy that another extraction put in its place has another.
ino_t fileNumber(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The other program, started on `disc` with this program's extraction folder.
class OtherProgram {
  public:
    explicit OtherProgram(const QString& disc) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kDiscVariable), disc);
        // The file that tells this program's runner that its cases ended early is its own.
        environment.remove(QStringLiteral("TEST_PREMATURE_EXIT_FILE"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                        {QStringLiteral("--gtest_filter=ExtractionFolderOfAnotherProgram.*")});
        m_process.waitForStarted(kEventWaitMs);
    }
    ~OtherProgram() {
        m_process.kill();
        m_process.waitForFinished(kEventWaitMs);
    }

    // Has the program extract the page, and gives the path of its copy (empty when none came).
    QString extract() {
        m_process.write("extract\n");
        while (m_process.state() == QProcess::Running || m_process.canReadLine()) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(kEventWaitMs)) break;
            while (m_process.canReadLine()) {
                const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String(kCopyMark)))
                    return line.mid(int(qstrlen(kCopyMark)));
            }
        }
        return {};
    }

    void kill() {
        m_process.kill();
        m_process.waitForFinished(kEventWaitMs);
    }

  private:
    QProcess m_process;
};

} // namespace

TEST(ExtractionFolderOfPrograms, ProgramsOnOneDiscKeepTheirCopiesAndAGoneProgramsFolderGoes) {
    const ScopedRuntimeDir runtime;
    const TempFolder disc;
    ASSERT_TRUE(buildArchive(disc.file("Korvane.dat"), {{kPage, "page one"}}));
    PathResolver::setApplicationFolder(disc.path());
    ProjectStorage storage;
    ASSERT_TRUE(storage.OpenProjectArchive());
    const QString mine = storage.extractProjectMember(kPage);
    ASSERT_EQ(readFile(mine), "page one");
    const ino_t myCopy = fileNumber(mine);

    OtherProgram other(disc.path());
    const QString theirs = other.extract();
    ASSERT_FALSE(theirs.isEmpty()) << "the other program made no copy";
    EXPECT_EQ(readFile(theirs), "page one");
    EXPECT_NE(QFileInfo(theirs).path(), QFileInfo(mine).path());
    EXPECT_EQ(fileNumber(mine), myCopy) << "the other program's extraction took this one's copy";
    EXPECT_EQ(readFile(mine), "page one");
    const ino_t theirCopy = fileNumber(theirs);

    // This program extracts again, ends and starts anew (its folder made again, the folders of
    // programs that have gone removed): the running program's copy stays.
    EXPECT_EQ(storage.extractProjectMember(kPage), mine);
    ExtractionFolder::deleteAllFiles();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(mine).path())) << "the exit leaves its folder";
    const QString mineAfterStart = storage.extractProjectMember(kPage);
    EXPECT_EQ(readFile(mineAfterStart), "page one");
    EXPECT_EQ(fileNumber(theirs), theirCopy) << "a start took a running program's copy";
    const ino_t myNewCopy = fileNumber(mineAfterStart);
    EXPECT_EQ(other.extract(), theirs);
    EXPECT_EQ(readFile(theirs), "page one");
    EXPECT_EQ(fileNumber(mineAfterStart), myNewCopy) << "the other program took this one's copy";

    // Killed, the other program leaves its folder, which the next start removes.
    other.kill();
    ASSERT_TRUE(QFileInfo::exists(theirs));
    ExtractionFolder::deleteAllFiles();
    const QString mineAtNextStart = storage.extractProjectMember(kPage);
    EXPECT_EQ(readFile(mineAtNextStart), "page one");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(theirs).path()));
    EXPECT_EQ(QDir(ExtractionFolder::sharedPath())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(QFileInfo(mineAtNextStart).path()).fileName()});
    ExtractionFolder::deleteAllFiles();
    EXPECT_TRUE(QDir(ExtractionFolder::sharedPath())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty())
        << "the exit left something in the shared folder";
}

// The other program: extracts the disc's page at each line it reads, until its input ends.
TEST(ExtractionFolderOfAnotherProgram, ExtractsThePageWhenTold) {
    const QString disc = qEnvironmentVariable(kDiscVariable);
    if (disc.isEmpty()) GTEST_SKIP() << "run by ProgramsOnOneDiscKeepTheirCopies...";
    PathResolver::setApplicationFolder(disc);
    ProjectStorage storage;
    ASSERT_TRUE(storage.OpenProjectArchive());
    for (std::string line; std::getline(std::cin, line);)
        std::cout << kCopyMark << storage.extractProjectMember(kPage).toStdString() << std::endl;
}
