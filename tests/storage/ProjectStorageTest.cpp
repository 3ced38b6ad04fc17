#include "storage/ProjectStorage.h"

#include "core/PathResolver.h"
#include "storage/PackReference.h"
#include "storage/ProjectArchiveHold.h"
#include "support/ArchiveBuilder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class ProjectStorageTest : public ::testing::Test {
  protected:
    void SetUp() override { PathResolver::setApplicationFolder(app.path()); }

    QString project(const Members& members) {
        const QString path = app.file("Korvane.dat");
        EXPECT_TRUE(buildArchive(path, members));
        return path;
    }

    ScopedRuntimeDir runtime;
    TempFolder app;
    ProjectStorage storage;
};

// The descriptors of this process open on a file.
QStringList descriptorsOn(const QString& path) {
    QStringList found;
    const QString target = QFileInfo(path).canonicalFilePath();
    QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (it.hasNext()) {
        const QString fd = it.next();
        if (QFileInfo(fd).symLinkTarget() == target) found << QFileInfo(fd).fileName();
    }
    return found;
}

} // namespace

TEST_F(ProjectStorageTest, ListsMembersAndPages) {
    project({{"sys1 .esr", "p1"}, {"name.nme", "n"}, {"sys2 .esr", "p2"}, {"notes.ESR", "x"}});
    ASSERT_TRUE(storage.OpenProjectArchive());
    storage.listAllProjectMembers();
    EXPECT_EQ(storage.projectMembers.items(),
              (QStringList{"sys1 .esr", "name.nme", "sys2 .esr", "notes.ESR"}));
    EXPECT_EQ(storage.pageFiles.items(), (QStringList{"sys1 .esr", "sys2 .esr"}));
}

TEST_F(ProjectStorageTest, LookUpsWalkMemberHeadersOnlyAsFarAsTheyNeed) {
    const QString path = project({{"sys1 .esr", "p1"}, {"a.pic", "a"}, {"b.pic", "b"}});
    // Cut into the last member's header: the members before it stay readable.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() - 3);
    file.close();
    ASSERT_TRUE(storage.OpenProjectArchive());
    EXPECT_TRUE(storage.projectMembers.items().isEmpty()) << "opening reads the header only";
    EXPECT_EQ(readFile(storage.extractProjectMember("sys1 .esr")), "p1");
    EXPECT_EQ(storage.projectMembers.items(), QStringList{"sys1 .esr"});
    EXPECT_EQ(readFile(storage.extractProjectMember("a.pic")), "a");
    EXPECT_EQ(readFile(storage.extractProjectMember("SYS1 .ESR")), "p1") << "remembered";
    EXPECT_EQ(storage.extractProjectMember("missing.pic"), "error");
    storage.listAllProjectMembers();
    EXPECT_EQ(storage.projectMembers.items(), (QStringList{"sys1 .esr", "a.pic"}));
}

TEST_F(ProjectStorageTest, ArchiveWithoutEntriesOrMissingEndsTheStart) {
    EXPECT_FALSE(storage.OpenProjectArchive()) << "missing archive";
    EXPECT_FALSE(QFileInfo::exists(app.file("Korvane.dat")));
    project({});
    EXPECT_FALSE(storage.OpenProjectArchive()) << "archive without entries";
}

TEST_F(ProjectStorageTest, ProjectMemberOfAnyCaseIsExtractedUnderTheStoredName) {
    project({{"sys1 .esr", "page one"}, {"Pic.PNG", "first"}, {"pic.png", "second"}});
    ASSERT_TRUE(storage.OpenProjectArchive());

    const QString page = storage.extractProjectMember("SYS1 .ESR");
    EXPECT_EQ(QFileInfo(page).fileName(), "sys1 .esr");
    EXPECT_EQ(readFile(page), "page one");
    EXPECT_EQ(storage.lastExtractedPath, page);
    EXPECT_TRUE(page.startsWith(runtime.extractionFolder()));

    const QString pic = storage.extractProjectMember("pic.png");
    EXPECT_EQ(QFileInfo(pic).fileName(), "Pic.PNG") << "the first of equal names wins";
    EXPECT_EQ(readFile(pic), "first");

    EXPECT_EQ(storage.extractProjectMember("absent.bmp"), "error");
    EXPECT_EQ(storage.lastExtractedPath, pic) << "a miss leaves the last path alone";
}

TEST_F(ProjectStorageTest, ExtractingTwiceLeavesOneFreshCopy) {
    project({{"a.txt", "content"}});
    ASSERT_TRUE(storage.OpenProjectArchive());
    const QString first = storage.extractProjectMember("a.txt");
    QFile::setPermissions(first, QFile::ReadOwner); // the older copy may be read-only
    { QFile f(first); }
    const QString second = storage.extractProjectMember("a.txt");
    EXPECT_EQ(first, second);
    EXPECT_EQ(readFile(second), "content");
    EXPECT_EQ(QDir(runtime.extractionFolder()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST_F(ProjectStorageTest, ButtonPackComparesNamesExactly) {
    TempFolder packs;
    const QString pack = packs.file("1aap1.pic");
    ASSERT_TRUE(buildArchive(pack, {{"normal.png", "N"}, {"over.png", "O"}, {"down.png", "D"}}));
    storage.OpenButtonPack(pack);
    EXPECT_EQ(storage.buttonPackMembers.ListCount(), 3);
    EXPECT_EQ(readFile(storage.extractButtonPackMember("over.png")), "O");
    EXPECT_EQ(storage.extractButtonPackMember("Over.png"), "error");
    EXPECT_TRUE(storage.lastExtractedPath.isEmpty()) << "button packs leave the last path alone";

    storage.OpenButtonPack("error");
    EXPECT_EQ(storage.buttonPackMembers.ListCount(), 0);
    EXPECT_EQ(storage.extractButtonPackMember("over.png"), "error");
}

TEST_F(ProjectStorageTest, ResourcePacksThroughPackReferences) {
    ASSERT_TRUE(buildArchive(app.file("res.pak"), {{"Song.mp3", "music"}}));
    const auto ref = PackReference::parse("UPX#res.pakUPX#song.MP3");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->packName, "res.pak");
    EXPECT_EQ(ref->memberName, "song.MP3");
    EXPECT_FALSE(PackReference::parse("plain.mp3"));
    EXPECT_FALSE(PackReference::parse("UPX#only"));

    const QString path = storage.extractPackReference("UPX#res.pakUPX#song.MP3");
    EXPECT_EQ(QFileInfo(path).fileName(), "Song.mp3");
    EXPECT_EQ(readFile(path), "music");
    EXPECT_EQ(storage.extractResourcePackMember("missing.mp3"), QString())
        << "a missing resource is empty, not \"error\"";
}

TEST_F(ProjectStorageTest, UnsafeMemberNamesBehaveAsMissing) {
    // Written by hand: the writer cannot produce names with separators.
    auto entry = [](const QByteArray& name, const QByteArray& data) {
        QByteArray b(2, 0);
        qToLittleEndian<int16_t>(int16_t(name.size()), b.data());
        QByteArray len(4, 0);
        qToLittleEndian<int32_t>(int32_t(data.size()), len.data());
        return b + name + len + data;
    };
    QByteArray header("Arc\x01", 4);
    QByteArray count(4, 0);
    qToLittleEndian<int32_t>(4, count.data());
    const QByteArray bytes = header + count + QByteArray("\x0f\x00", 2) + QByteArray(4, 0) +
                             entry("..\\..\\evil.txt", "x") + entry("/tmp/evil2.txt", "x") +
                             entry("C:evil3", "x") + entry("good.txt", "ok");
    app.write("Korvane.dat", bytes);
    ASSERT_TRUE(storage.OpenProjectArchive());
    EXPECT_EQ(storage.extractProjectMember("..\\..\\evil.txt"), "error");
    EXPECT_EQ(storage.extractProjectMember("/tmp/evil2.txt"), "error");
    EXPECT_EQ(storage.extractProjectMember("c:evil3"), "error");
    EXPECT_EQ(readFile(storage.extractProjectMember("GOOD.TXT")), "ok");
    EXPECT_EQ(QDir(runtime.extractionFolder()).entryList(QDir::Files), QStringList{"good.txt"});
    EXPECT_FALSE(QFileInfo::exists("/tmp/evil2.txt"));

    app.write("r.pak", bytes);
    ASSERT_TRUE(storage.OpenResourcePack("r.pak"));
    EXPECT_EQ(storage.extractResourcePackMember("/tmp/evil2.txt"), QString());
}

TEST_F(ProjectStorageTest, MembersAreReadIntoMemoryWithoutACopyAndWhatTheirCopyWouldDoStays) {
    project({{"sys1 .esr", "page one"}, {"Pic.PNG", "picture bytes"}, {"big.pic", "0123456789"}});
    ASSERT_TRUE(storage.OpenProjectArchive());
    const QString folder = runtime.extractionFolder();
    QDir().mkpath(folder);
    // A copy an earlier action left goes, as extracting and deleting the member would take it.
    QFile old(folder + "/Pic.PNG");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    old.close();
    EXPECT_EQ(storage.readProjectMember("pic.png", 100), QByteArray("picture bytes"));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    EXPECT_EQ(storage.readProjectMember("missing.pic", 100), std::nullopt);
    EXPECT_EQ(storage.readProjectMember("big.pic", 9), std::nullopt) << "longer than asked for";
    EXPECT_EQ(storage.readProjectMember("big.pic", 10), QByteArray("0123456789"));

    // A page copy kept for its next request is served by that request, not read again.
    const QString kept = storage.extractProjectMemberKept("sys1 .esr");
    EXPECT_EQ(storage.readProjectMember("SYS1 .ESR", 100), std::nullopt);
    EXPECT_EQ(storage.extractProjectMember("sys1 .esr"), kept);
    EXPECT_EQ(readFile(kept), "page one");
}

TEST_F(ProjectStorageTest, WithinAHoldACopyGoesWhenItsMemberIsReadWhenEverItWasMade) {
    project({{"a.png", "picture a"}, {"b.png", "picture b"}, {"c.png", "picture c"}});
    ASSERT_TRUE(storage.OpenProjectArchive());
    const QString folder = runtime.extractionFolder();
    QDir().mkpath(folder);
    QFile old(folder + "/a.png");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old copy");
    old.close();
    const ProjectArchiveHold hold(storage);
    EXPECT_EQ(storage.readProjectMember("b.png", 100), QByteArray("picture b"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/a.png")) << "only the copy of the member read goes";
    // A copy made after the first read of the hold goes too.
    EXPECT_EQ(readFile(storage.extractProjectMember("c.png")), "picture c");
    EXPECT_EQ(storage.readProjectMember("A.PNG", 100), QByteArray("picture a"));
    EXPECT_EQ(storage.readProjectMember("c.png", 100), QByteArray("picture c"));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(ProjectStorageTest, AHoldKeepsTheArchiveOpenAcrossLookUpsUntilTheLastHoldEnds) {
    const QString path =
        project({{"sys1 .esr", "page one"}, {"a.png", "picture a"}, {"b.png", "picture b"}});
    ASSERT_TRUE(storage.OpenProjectArchive());
    EXPECT_EQ(storage.readProjectMember("a.png", 100), QByteArray("picture a"));
    EXPECT_TRUE(descriptorsOn(path).isEmpty()) << "a look-up alone closes the archive";
    {
        const ProjectArchiveHold outer(storage);
        EXPECT_EQ(readFile(storage.extractProjectMember("sys1 .esr")), "page one");
        const QStringList open = descriptorsOn(path);
        ASSERT_EQ(open.size(), 1);
        {
            const ProjectArchiveHold inner(storage);
            EXPECT_EQ(storage.readProjectMember("A.PNG", 100), QByteArray("picture a"));
            EXPECT_EQ(storage.projectMemberIdentities({"a.png", "missing", "b.png"}).size(), 2u);
        }
        EXPECT_EQ(storage.readProjectMember("b.png", 100), QByteArray("picture b"));
        EXPECT_EQ(descriptorsOn(path), open) << "the same opening serves every look-up";
    }
    EXPECT_TRUE(descriptorsOn(path).isEmpty()) << "the last hold closes the archive";
    EXPECT_EQ(storage.readProjectMember("b.png", 100), QByteArray("picture b"));
    EXPECT_TRUE(descriptorsOn(path).isEmpty());
}
