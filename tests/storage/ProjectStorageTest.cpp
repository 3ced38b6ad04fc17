/*
 * Exercises ProjectStorage from opening the project archive to the copies it leaves in the
 * extraction folder. A case writes Korvane.dat into a temporary application folder, opens it, and
 * then looks members up by name, either extracting a copy or reading the bytes into memory. Button
 * packs and resource packs take similar paths with other rules for names and misses. Later cases
 * watch what is hard to see from results: when the archive's descriptor is open, and on which
 * thread an older copy is removed. They use descriptorsOn, HeldRemover and hiddenFiles for that.
 */
#include "storage/ProjectStorage.h"

#include "core/ExtractionFolder.h"
#include "core/PathResolver.h"
#include "storage/FileDiscard.h"
#include "storage/PackReference.h"
#include "storage/ProjectArchiveHold.h"
#include "support/ArchiveBuilder.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <unistd.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Points the application folder at a temporary one for the case. The storage is declared last, so
// it is destroyed before the folders it works in are removed.
class ProjectStorageTest : public ::testing::Test {
  protected:
    void SetUp() override { PathResolver::setApplicationFolder(app.path()); }

    // Has to run before OpenProjectArchive, which looks for the archive under this name. It uses
    // EXPECT because gtest's ASSERT macros need a function that returns void.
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
    // The links in /proc/self/fd point at resolved paths, so the path is resolved before
    // comparing. The file must exist, as canonicalFilePath gives an empty string for a missing
    // one.
    const QString target = QFileInfo(path).canonicalFilePath();
    QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (it.hasNext()) {
        const QString fd = it.next();
        // The descriptor's number is kept, so that two results can be compared to see whether the
        // same number is still open.
        if (QFileInfo(fd).symLinkTarget() == target) found << QFileInfo(fd).fileName();
    }
    return found;
}

// A remover that holds every removal until released, and notes whether one ran on the thread
// that made it (it then removes at once, so that such a fault fails the case instead of hanging).
class HeldRemover {
  public:
    // The function keeps a pointer to this object, so the HeldRemover has to outlive the
    // FileDiscard it is given to. The cases declare it first for that reason.
    FileDiscard::Remover remover() {
        return [this](const QByteArray& path) {
            std::unique_lock lock(m_mutex);
            // The thread that built this object is taken as the caller. Waiting there would block
            // the very thread that has to call release().
            if (std::this_thread::get_id() == m_caller)
                m_onCaller = true;
            else
                m_wake.wait(lock, [this] { return m_released; });
            ::unlink(path.constData());
            // Counted after the unlink, so whoever sees the count knows the removal was tried. The
            // unlink's result is ignored because the file may have gone already. One condition
            // variable serves both the held removals and waitForRemovals, hence notify_all.
            ++m_removed;
            m_wake.notify_all();
        };
    }
    // The release is lasting: a removal that comes later finds m_released set and does not wait.
    void release() {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }
    int removed() {
        const std::lock_guard lock(m_mutex);
        return m_removed;
    }
    bool ranOnCaller() {
        const std::lock_guard lock(m_mutex);
        return m_onCaller;
    }
    // Gives up after kEventWaitMs and returns false, so a removal that does not come fails the
    // case instead of hanging it.
    bool waitForRemovals(int count) {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, std::chrono::milliseconds(kEventWaitMs),
                               [&] { return m_removed >= count; });
    }

  private:
    const std::thread::id m_caller = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    bool m_onCaller = false;
    int m_removed = 0;
};

// The hidden files of a folder: what waits there for its removal.
QStringList hiddenFiles(const QString& folder) {
    // Names with a leading dot are left out by QDir unless QDir::Hidden is given; the name filter
    // then drops the ordinary files.
    return QDir(folder).entryList(QStringList{".*"}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST_F(ProjectStorageTest, ListsMembersAndPages) {
    project({{"sys1 .esr", "p1"}, {"name.nme", "n"}, {"sys2 .esr", "p2"}, {"notes.ESR", "x"}});
    ASSERT_TRUE(storage.OpenProjectArchive());
    storage.listAllProjectMembers();
    EXPECT_EQ(storage.projectMembers.items(),
              (QStringList{"sys1 .esr", "name.nme", "sys2 .esr", "notes.ESR"}));
    // "notes.ESR" is a member but not a page. Both lists keep the order of the archive.
    EXPECT_EQ(storage.pageFiles.items(), (QStringList{"sys1 .esr", "sys2 .esr"}));
}

TEST_F(ProjectStorageTest, LookUpsWalkMemberHeadersOnlyAsFarAsTheyNeed) {
    const QString path = project({{"sys1 .esr", "p1"}, {"a.pic", "a"}, {"b.pic", "b"}});
    // Cut into the last member's header: the members before it stay readable.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The last entry takes 2 + 5 + 4 + 1 = 12 bytes. Without three of them, its name and two of
    // the four length bytes remain, so the header of "b.pic" cannot be read whole.
    file.resize(file.size() - 3);
    file.close();
    ASSERT_TRUE(storage.OpenProjectArchive());
    EXPECT_TRUE(storage.projectMembers.items().isEmpty()) << "opening reads the header only";
    EXPECT_EQ(readFile(storage.extractProjectMember("sys1 .esr")), "p1");
    // The list grows with the walk: finding the first member has read one header and no more.
    EXPECT_EQ(storage.projectMembers.items(), QStringList{"sys1 .esr"});
    EXPECT_EQ(readFile(storage.extractProjectMember("a.pic")), "a");
    EXPECT_EQ(readFile(storage.extractProjectMember("SYS1 .ESR")), "p1") << "remembered";
    EXPECT_EQ(storage.extractProjectMember("missing.pic"), "error");
    storage.listAllProjectMembers();
    // The failed look-up and the full listing both run up to the cut header and stop there,
    // keeping the two members before it.
    EXPECT_EQ(storage.projectMembers.items(), (QStringList{"sys1 .esr", "a.pic"}));
}

TEST_F(ProjectStorageTest, ArchiveWithoutEntriesOrMissingEndsTheStart) {
    // A missing archive is a failure here, although ArchiveFile itself opens a missing file as an
    // empty one. An archive without entries is refused in the same way.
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
    // The copy lands in the extraction folder under the name stored in the archive, not under the
    // spelling that was asked for.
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
    // The second extraction must replace a copy that cannot be written to, and give the same path
    // again.
    const QString second = storage.extractProjectMember("a.txt");
    EXPECT_EQ(first, second);
    EXPECT_EQ(readFile(second), "content");
    // QDir::Files without QDir::Hidden leaves out dot names, so an older copy still waiting for
    // its removal would not be counted here.
    EXPECT_EQ(QDir(runtime.extractionFolder()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST_F(ProjectStorageTest, ButtonPackComparesNamesExactly) {
    TempFolder packs;
    const QString pack = packs.file("1aap1.pic");
    ASSERT_TRUE(buildArchive(pack, {{"normal.png", "N"}, {"over.png", "O"}, {"down.png", "D"}}));
    storage.OpenButtonPack(pack);
    EXPECT_EQ(storage.buttonPackMembers.ListCount(), 3);
    EXPECT_EQ(readFile(storage.extractButtonPackMember("over.png")), "O");
    // Case matters in a button pack, unlike in the project archive, so "Over.png" misses
    // "over.png".
    EXPECT_EQ(storage.extractButtonPackMember("Over.png"), "error");
    EXPECT_TRUE(storage.lastExtractedPath.isEmpty()) << "button packs leave the last path alone";

    // "error" is what a failed extraction returns. Handing it on as a pack path empties the member
    // list, so members of the pack opened before cannot be found by mistake.
    storage.OpenButtonPack("error");
    EXPECT_EQ(storage.buttonPackMembers.ListCount(), 0);
    EXPECT_EQ(storage.extractButtonPackMember("over.png"), "error");
}

TEST_F(ProjectStorageTest, ResourcePacksThroughPackReferences) {
    ASSERT_TRUE(buildArchive(app.file("res.pak"), {{"Song.mp3", "music"}}));
    // A reference is the marker UPX# before the pack's name and again before the member's. Text
    // without the marker, or with one name alone, gives no reference.
    const auto ref = PackReference::parse("UPX#res.pakUPX#song.MP3");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->packName, "res.pak");
    EXPECT_EQ(ref->memberName, "song.MP3");
    EXPECT_FALSE(PackReference::parse("plain.mp3"));
    EXPECT_FALSE(PackReference::parse("UPX#only"));

    // The pack is found by its name in the application folder, and the member whatever its case.
    // The project archive is not opened in this case, so packs do not depend on it.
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
    // The header gives four members and the first entry's place as 15, counted from one, which is
    // byte 14. The count must match the entries put together below, or "good.txt" at the end would
    // be out of reach.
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
    // The three refused names do not end the walk: the fourth member is still found and extracted.
    EXPECT_EQ(readFile(storage.extractProjectMember("GOOD.TXT")), "ok");
    EXPECT_EQ(QDir(runtime.extractionFolder()).entryList(QDir::Files), QStringList{"good.txt"});
    EXPECT_FALSE(QFileInfo::exists("/tmp/evil2.txt"));

    app.write("r.pak", bytes);
    // The same bytes serve as a resource pack, where a refused name gives an empty string as any
    // other miss does.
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
    // The request is in lower case, but the copy that goes is the one under the stored name
    // "Pic.PNG".
    EXPECT_EQ(storage.readProjectMember("pic.png", 100), QByteArray("picture bytes"));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    EXPECT_EQ(storage.readProjectMember("missing.pic", 100), std::nullopt);
    // The limit is inclusive: ten bytes are refused for 9 and read for 10.
    EXPECT_EQ(storage.readProjectMember("big.pic", 9), std::nullopt) << "longer than asked for";
    EXPECT_EQ(storage.readProjectMember("big.pic", 10), QByteArray("0123456789"));

    // A page copy kept for its next request is served by that request, not read again.
    const QString kept = storage.extractProjectMemberKept("sys1 .esr");
    // No value has a third meaning here besides missing and too long: a kept copy is waiting. The
    // caller then has to ask extractProjectMember, which hands out the kept path.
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
    // The hold lasts as long as this object, here to the end of the case, so the reads below share
    // one hold.
    const ProjectArchiveHold hold(storage);
    EXPECT_EQ(storage.readProjectMember("b.png", 100), QByteArray("picture b"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/a.png")) << "only the copy of the member read goes";
    // A copy made after the first read of the hold goes too.
    EXPECT_EQ(readFile(storage.extractProjectMember("c.png")), "picture c");
    EXPECT_EQ(storage.readProjectMember("A.PNG", 100), QByteArray("picture a"));
    // This copy was made by the extraction above, inside the hold. A list of copies taken once at
    // the hold's start would miss it.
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
        // One descriptor is open after a look-up within the hold, where a look-up alone leaves
        // none.
        const QStringList open = descriptorsOn(path);
        ASSERT_EQ(open.size(), 1);
        {
            // The inner hold ends at the closing brace while the outer one goes on, so ending it
            // must not close the archive.
            const ProjectArchiveHold inner(storage);
            EXPECT_EQ(storage.readProjectMember("A.PNG", 100), QByteArray("picture a"));
            // The name that is not in the archive is left out of the result: three names give two
            // identities.
            EXPECT_EQ(storage.projectMemberIdentities({"a.png", "missing", "b.png"}).size(), 2u);
        }
        EXPECT_EQ(storage.readProjectMember("b.png", 100), QByteArray("picture b"));
        EXPECT_EQ(descriptorsOn(path), open) << "the same opening serves every look-up";
    }
    EXPECT_TRUE(descriptorsOn(path).isEmpty()) << "the last hold closes the archive";
    // Without a hold, a look-up opens the archive for itself and closes it again.
    EXPECT_EQ(storage.readProjectMember("b.png", 100), QByteArray("picture b"));
    EXPECT_TRUE(descriptorsOn(path).isEmpty());
}

// An older copy of a member goes without its removal on the caller's thread: the caller returns
// while the removal is held, the member's name already holds what it should, and the old bytes
// wait under another name until the removal thread takes them. The exit's deletion of the folder
// takes a copy that still waits.
TEST_F(ProjectStorageTest, AnOlderCopyGoesAsideAtOnceAndIsRemovedOffTheCallersThread) {
    project({{"a.txt", "content"}});
    // The three calls reach the old copy by different routes. Extracting leaves a new file under
    // the name, and both ways of reading leave none.
    const struct {
        const char* name;
        std::function<void(ProjectStorage&)> call;
        QByteArray left; // what the member's name holds after the call; empty: no file
    } ways[] = {
        {"extracted again",
         [](ProjectStorage& storage) {
             EXPECT_EQ(readFile(storage.extractProjectMember("A.TXT")), "content");
         },
         "content"},
        {"read into memory",
         [](ProjectStorage& storage) {
             EXPECT_EQ(storage.readProjectMember("a.txt", 100), QByteArray("content"));
         },
         {}},
        {"read into memory within a hold",
         [](ProjectStorage& storage) {
             const ProjectArchiveHold hold(storage);
             EXPECT_EQ(storage.readProjectMember("a.txt", 100), QByteArray("content"));
         },
         {}},
    };
    const QString folder = runtime.extractionFolder();
    const QString copy = folder + "/a.txt";
    // An ASSERT that fails in here leaves the lambda alone; the case goes on with the checks after
    // the call.
    const auto leaveOldCopy = [&] {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile old(copy);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old copy");
        old.close();
        QFile::setPermissions(copy, QFile::ReadOwner); // an older copy may be read-only
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Declared in this order so that destruction runs the other way: the storage first, then
        // the discard it uses, then the remover whose state the discard's function points to.
        HeldRemover removal;
        FileDiscard discard(removal.remover());
        ProjectStorage held(discard);
        ASSERT_TRUE(held.OpenProjectArchive());
        leaveOldCopy();
        way.call(held);
        EXPECT_EQ(QFileInfo::exists(copy), !way.left.isEmpty());
        if (!way.left.isEmpty()) {
            EXPECT_EQ(readFile(copy), way.left);
        }
        // The old bytes have been moved to a dot name in the same folder, which frees the member's
        // name at once while the removal is held.
        const QStringList waiting = hiddenFiles(folder);
        ASSERT_EQ(waiting.size(), 1) << "the old copy does not wait for its removal";
        EXPECT_EQ(readFile(folder + "/" + waiting.front()), "old copy");
        // The call has come back and nothing has been removed yet, so the caller did not wait for
        // the removal.
        EXPECT_EQ(removal.removed(), 0);
        removal.release();
        ASSERT_TRUE(removal.waitForRemovals(1));
        EXPECT_FALSE(removal.ranOnCaller());
        EXPECT_TRUE(hiddenFiles(folder).isEmpty());
        EXPECT_EQ(QFileInfo::exists(copy), !way.left.isEmpty()) << "the removal took the new copy";
        // Takes away the copy that extracting left, so the next way starts without it. After a
        // read there is nothing to remove.
        QFile::remove(copy);
    }

    HeldRemover removal;
    FileDiscard discard(removal.remover());
    ProjectStorage held(discard);
    ASSERT_TRUE(held.OpenProjectArchive());
    leaveOldCopy();
    EXPECT_EQ(readFile(held.extractProjectMember("a.txt")), "content");
    ASSERT_EQ(hiddenFiles(folder).size(), 1);
    // The removal is still held at this point, so the hidden copy can have gone through this call
    // alone.
    ExtractionFolder::deleteAllFiles();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    // The held removal waits without a time limit, so it has to be let go before the case ends.
    // Its file is gone by now, and the unlink that fails is ignored.
    removal.release();
}
