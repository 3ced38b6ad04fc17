/*
 * Drives ArchiveFile through real files in temporary folders and compares its answers with the
 * bytes on disk. Well-formed archives come from buildArchive, while odd or broken ones are put
 * together with rawArchive and rawEntry on top of le16 and le32. The usual path is setFileName,
 * then OpenArchive or CreateArchive, then listing, extracting, adding or deleting by index, and
 * readFile to see what came out. Indexes count from zero in archive order. Cases that touch the
 * disk make their own folder and ArchiveFile, so no state passes from one to the next.
 */
#include "storage/ArchiveFile.h"

#include "core/PlatformServices.h"
#include "support/ArchiveBuilder.h"
#include "support/RecordingServices.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

using namespace korvane;
using namespace korvane::test;

namespace {

// Gives the bytes in the archive's order whatever the machine's own order is. The array has its
// full size first because qToLittleEndian writes straight into its buffer: le32(2) is 02 00 00 00.
QByteArray le32(int32_t v) {
    QByteArray b(4, 0);
    qToLittleEndian<int32_t>(v, b.data());
    return b;
}

// The value is signed so that a case can claim a negative name length: le16(-5) is FB FF.
QByteArray le16(int16_t v) {
    QByteArray b(2, 0);
    qToLittleEndian<int16_t>(v, b.data());
    return b;
}

// Hand-made archive bytes for inputs the writer would never produce.
QByteArray rawArchive(int32_t count, const QByteArray& entries,
                      const QByteArray& signature = "Arc") {
    // Builds a 14-byte header: three signature bytes, a byte of value 1, the count at byte 4, the
    // place of the first entry at byte 8 and the data total at byte 10. The place counts from one,
    // so 15 means byte 14. The total stays 0, and members are still listed, so reading does not
    // rest on it. The count is the caller's claim and is not checked against the entries.
    return signature + QByteArray(1, 1) + le32(count) + le16(15) + le32(0) + entries;
}

// An entry is a two-byte name length, the name, a four-byte data length and the data, without
// padding. With declaredLength the length field can lie: rawEntry("a", "12", 1000000) claims a
// million bytes and carries two. Names must stay within 32,767 bytes, as their length is cast to
// int16_t.
QByteArray rawEntry(const QByteArray& name, const QByteArray& data,
                    std::optional<int32_t> declaredLength = std::nullopt) {
    return le16(int16_t(name.size())) + name + le32(declaredLength.value_or(int32_t(data.size()))) +
           data;
}

// Stops at the first index without information, so the size of the result is the number of entries
// that can be read and not the header's count. Without that break, a header claiming 2,000,000,000
// members would keep the loop going that long.
std::vector<std::pair<QString, int32_t>> listing(ArchiveFile& archive) {
    std::vector<std::pair<QString, int32_t>> result;
    for (int32_t i = 0; i < archive.FileCount(); ++i) {
        const auto info = archive.GetFileInfo(i);
        if (!info) break;
        result.emplace_back(info->FileName(), info->FileLength().toInt());
    }
    return result;
}

} // namespace

// The size is 14 header bytes, then 2 + 1 + 4 + 10 = 17 for "a" and 2 + 2 + 4 + 20 = 28 for "bc",
// 59 in all.
TEST(ArchiveFile, TwoMemberExampleIsFiftyNineBytesAndReadsBack) {
    TempFolder dir;
    const QString path = dir.file("x.dat");
    ASSERT_TRUE(buildArchive(path, {{"a", QByteArray(10, 'A')}, {"bc", QByteArray(20, 'B')}}));

    const QByteArray bytes = readFile(path);
    ASSERT_EQ(bytes.size(), 59);
    // The total in the header counts member data alone, 10 + 20 = 30, without names and length
    // fields.
    EXPECT_EQ(bytes.left(14), QByteArray("Arc\x01", 4) + le32(2) + le16(15) + le32(30));

    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_EQ(archive.Signature(), "Arc");
    EXPECT_EQ(archive.FileCount(), 2);
    EXPECT_EQ(archive.FileLength(), 30);
    // The second entry is asked for before the first, so an entry must be reachable without the
    // caller having asked for those ahead of it.
    const auto second = archive.GetFileInfo(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->FileName(), "bc");
    EXPECT_EQ(second->FileLength(), "20");
    EXPECT_EQ(archive.GetFileInfo(0)->FileLength(), "10");

    ASSERT_TRUE(archive.ExtractFile(1, dir.file("out")));
    EXPECT_EQ(readFile(dir.file("out")), QByteArray(20, 'B'));
    archive.CloseArchive();
    EXPECT_FALSE(archive.IsOpen());
    // Closing drops the count and the entries, even for an index that was good a moment before. A
    // caller takes what it needs before CloseArchive.
    EXPECT_EQ(archive.FileCount(), 0);
    EXPECT_FALSE(archive.GetFileInfo(0));
}

TEST(ArchiveFile, SignatureIsNeverExamined) {
    TempFolder dir;
    // "ZZZ" has the usual width of three bytes, so the fields behind it keep their places and the
    // one member is found as usual.
    const QString path = dir.write("odd.dat", rawArchive(1, rawEntry("m", "xyz"), "ZZZ"));
    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_EQ(listing(archive), (std::vector<std::pair<QString, int32_t>>{{"m", 3}}));
}

TEST(ArchiveFile, ZeroLengthMembersAndDuplicates) {
    TempFolder dir;
    const QString path = dir.file("z.dat");
    ASSERT_TRUE(buildArchive(path, {{"empty", {}}, {"same", "first"}, {"same", "second"}}));
    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_EQ(archive.GetFileInfo(0)->FileLength(), "0");
    // Extraction reports success although no output appears, so a caller cannot take true as proof
    // that the file exists.
    EXPECT_TRUE(archive.ExtractFile(0, dir.file("empty.out")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("empty.out")))
        << "a member without data writes no file";

    EXPECT_EQ(archive.GetFileInfo(1)->FileName(), "same");
    EXPECT_EQ(archive.GetFileInfo(2)->FileName(), "same");
    // The later of the two equal names is extracted first: the index alone picks the bytes,
    // whatever the name or the order of the calls.
    ASSERT_TRUE(archive.ExtractFile(2, dir.file("s2")));
    ASSERT_TRUE(archive.ExtractFile(1, dir.file("s1")));
    EXPECT_EQ(readFile(dir.file("s1")), "first");
    EXPECT_EQ(readFile(dir.file("s2")), "second");
}

TEST(ArchiveFile, HeaderOnDiskChangesOnlyThroughUpdateHeader) {
    TempFolder dir;
    const QString path = dir.file("h.dat");
    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.CreateArchive());
    ASSERT_TRUE(archive.AddFile(dir.write("one", "1")));
    ASSERT_TRUE(archive.AddFile(dir.write("two", "22")));
    EXPECT_EQ(archive.FileCount(), 2);
    // Bytes 4 to 7 hold the count and bytes 10 to 13 the data total. AddFile raises the object's
    // own count to 2 at once while both fields on disk stay 0. UpdateHeader then writes 2 and 1 +
    // 2 = 3, so a writer that leaves it out leaves a header that claims no members.
    EXPECT_EQ(readFile(path).mid(4, 4), le32(0));
    EXPECT_EQ(readFile(path).mid(10, 4), le32(0));
    ASSERT_TRUE(archive.UpdateHeader());
    EXPECT_EQ(readFile(path).mid(4, 4), le32(2));
    EXPECT_EQ(readFile(path).mid(10, 4), le32(3));
}

TEST(ArchiveFile, DeleteMiddleEntryKeepsTheOthersInOrder) {
    TempFolder dir;
    const QString path = dir.file("d.dat");
    ASSERT_TRUE(buildArchive(path, {{"a", "1"}, {"b", "22"}, {"c", "333"}}));
    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    // Entry "c" moves from index 2 to index 1 and the total falls from 6 to 4. Code that deletes
    // several members by index has to allow for this shift.
    ASSERT_TRUE(archive.DeleteFile(1));
    EXPECT_EQ(archive.FileCount(), 2);
    EXPECT_EQ(archive.FileLength(), 4);
    EXPECT_EQ(listing(archive), (std::vector<std::pair<QString, int32_t>>{{"a", 1}, {"c", 3}}));
    ASSERT_TRUE(archive.ExtractFile(1, dir.file("c.out")));
    EXPECT_EQ(readFile(dir.file("c.out")), "333");
    // Nothing may stay beside the archive under its name with .tmp added once the deletion has
    // succeeded.
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));
}

TEST(ArchiveFile, FailedDeleteLeavesTheArchiveAsItWasAndSaysSo) {
    TempFolder dir;
    const QString path = dir.file("d.dat");
    ASSERT_TRUE(buildArchive(path, {{"a", "1"}, {"b", "22"}}));
    const QByteArray before = readFile(path);
    // The recording services stand in for the platform's while "installed" lives, so error boxes
    // are collected in boxes.boxes. They have to be in place before the first deletion that fails.
    RecordingServices boxes;
    ScopedServices installed(boxes);

    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_FALSE(archive.DeleteFile(5));
    // A truncated archive cannot be rebuilt either.
    const QString cut = dir.write("cut.dat", before.chopped(1));
    ArchiveFile truncated;
    truncated.setFileName(cut);
    // The whole archive is 14 + 8 + 9 = 31 bytes, and the cut one lacks the last byte of "22".
    // Both entry headers are complete, so it opens. Deleting entry 0 fails because entry 1, which
    // has to be kept, is short of data.
    ASSERT_TRUE(truncated.OpenArchive());
    EXPECT_FALSE(truncated.DeleteFile(0));

    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(readFile(cut), before.chopped(1));
    // The two refused deletions give one box apiece, the bad index first and the truncated archive
    // second.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(boxes.boxes[0].prompt.startsWith("Error:DeleteFile()\n"));
    EXPECT_EQ(boxes.boxes[0].title, "Error");
}

TEST(ArchiveFile, MissingArchiveReadsEmptyAndIsNotCreated) {
    TempFolder dir;
    ArchiveFile archive;
    archive.setFileName(dir.file("nothing.dat"));
    // A missing file opens as an empty archive and not as a failure, so a caller that must tell
    // the two apart has to look at the disk itself.
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_TRUE(archive.IsOpen());
    EXPECT_EQ(archive.FileCount(), 0);
    EXPECT_FALSE(archive.GetFileInfo(0));
    archive.CloseArchive();
    EXPECT_FALSE(QFileInfo::exists(dir.file("nothing.dat")));
}

TEST(ArchiveFile, ReadingNeverChangesTheFile) {
    TempFolder dir;
    const QString path = dir.file("r.dat");
    ASSERT_TRUE(buildArchive(path, {{"a", "1"}}));
    // With write permission gone, opening must do with read access. The time is taken after this
    // change and compared after closing, so a write at any step between would show.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QDateTime before = QFileInfo(path).lastModified();
    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    ASSERT_TRUE(archive.ExtractFile(0, dir.file("a.out")));
    archive.CloseArchive();
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_EQ(readFile(dir.file("a.out")), "1");
}

TEST(ArchiveFile, HostileHeadersEndTheWalkCleanly) {
    // "readable" is the number of entries listing() gets before the walk ends. In the case of data
    // longer than the file, "a" claims a million bytes, the next header would lie beyond the end,
    // and "b" is not found: the answer is 1.
    const struct {
        const char* what;
        QByteArray bytes;
        int readable;
    } cases[] = {
        {"count far beyond the entries", rawArchive(2000000000, rawEntry("a", "1")), 1},
        {"negative name length", rawArchive(2, rawEntry("a", "1") + le16(-5) + "xx"), 1},
        {"negative data length", rawArchive(1, rawEntry("a", "", -7)), 0},
        {"name longer than the file", rawArchive(1, le16(30000) + "abc"), 0},
        {"data longer than the file",
         rawArchive(2, rawEntry("a", "12", 1000000) + rawEntry("b", "1")), 1},
        {"header only", rawArchive(3, {}), 0},
        {"shorter than a header", QByteArray("Arc\x01\x05", 5), 0},
        {"first entry before the file", QByteArray("Arc\x01", 4) + le32(1) + le16(0) + le32(0), 0},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        ArchiveFile archive;
        archive.setFileName(dir.write("h.dat", c.bytes));
        // Opening succeeds even for the five-byte file. Damage shows later, as entries that cannot
        // be described, and not as a failed open.
        ASSERT_TRUE(archive.OpenArchive()) << c.what;
        EXPECT_EQ(int(listing(archive).size()), c.readable) << c.what;
    }
    // A member whose data runs past the end is described but not extracted.
    ArchiveFile archive;
    archive.setFileName(dir.write("long.dat", rawArchive(1, rawEntry("a", "12", 1000000))));
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_FALSE(archive.ExtractFile(0, dir.file("long.out")));
    // A refused extraction leaves no partial output, although two of the claimed bytes are in the
    // archive.
    EXPECT_FALSE(QFileInfo::exists(dir.file("long.out")));
}

TEST(ArchiveFile, EntriesAreFoundAgainAfterReopeningAndRereadWhenTheFileChanges) {
    TempFolder dir;
    const QString path = dir.file("c.dat");
    ASSERT_TRUE(buildArchive(path, {{"a", "1"}, {"b", "2"}}));
    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_EQ(archive.GetFileInfo(0)->FileName(), "a");
    archive.CloseArchive();
    // The walk goes on where it stopped, from the bytes the first opening read.
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_EQ(archive.GetFileInfo(1)->FileName(), "b");
    archive.CloseArchive();

    // The same path now holds 41 bytes and three members instead of 30 bytes and two. The object
    // has already remembered "a" and "b", so entries kept from the earlier opening would show up
    // in the listing.
    ASSERT_TRUE(buildArchive(path, {{"x", "123"}, {"yy", "4"}, {"z", "5"}}));
    ASSERT_TRUE(archive.OpenArchive());
    EXPECT_EQ(listing(archive),
              (std::vector<std::pair<QString, int32_t>>{{"x", 3}, {"yy", 1}, {"z", 1}}));
}

TEST(ArchiveFile, ExtractAllSkipsNamesThatAreNotPlainFileNames) {
    TempFolder dir;
    const QString path =
        dir.write("evil.dat", rawArchive(3, rawEntry("..", "p") + rawEntry("ok", "fine") +
                                                rawEntry("sub\\x", "q")));
    ArchiveFile archive;
    archive.setFileName(path);
    ASSERT_TRUE(archive.OpenArchive());
    // The first call runs before the target folder exists and the second after it was made. The
    // check looks at the end state, where "ok" stands alone.
    archive.ExtractAll(dir.path() + "/out/");
    QDir().mkpath(dir.path() + "/out");
    archive.ExtractAll(dir.path() + "/out/");
    EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files), QStringList{"ok"});
}

TEST(ArchiveFile, MemberNameSafety) {
    // A name is refused when it is empty, is "." or "..", or holds a slash, a backslash or a
    // colon. Dots inside a longer name do no harm, as in "a..b.pic".
    const struct {
        const char16_t* name;
        bool safe;
    } cases[] = {
        {u"sys1 .esr", true}, {u"a..b.pic", true}, {u"..", false},     {u".", false},
        {u"", false},         {u"a/b", false},     {u"a\\b", false},   {u"\\root", false},
        {u"/etc", false},     {u"C:x", false},     {u"..\\up", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeMemberName(QString::fromUtf16(c.name)), c.safe)
            << QString::fromUtf16(c.name).toStdString();
}

TEST(ArchiveFile, HeadersAreReadRightWhereverTheyFallInTheReadWindows) {
    // Small members of varied sizes put headers across every read-window boundary, names of
    // 300 and 1,000 characters do not fit a short read, and a large member ends the windows
    // read ahead for a while.
    std::vector<std::pair<QByteArray, QByteArray>> members;
    QByteArray entries;
    // The first window starts at the first header (byte 14); the second header starts five
    // bytes before that window ends.
    const int firstData = int(ArchiveFile::kReadWindow) - 5 - (2 + 5 + 4);
    // The first entry takes 2 + 5 + 4 header bytes plus its data, kReadWindow - 5 in all. The
    // 12-byte header of "m1.pic" is then split: its name length and "m1." lie in the first window,
    // the other seven bytes beyond it.
    members.emplace_back("first", QByteArray(firstData, 'f'));
    entries += rawEntry("first", members.back().second);
    for (int i = 1; i < 3000; ++i) {
        QByteArray name = "m" + QByteArray::number(i) + ".pic";
        // Members 5, 102, 199 and so on get 300 more characters, with a letter that changes with
        // the index so that a mix-up of names shows.
        if (i % 97 == 5) name += QByteArray(300, char('a' + i % 26));
        if (i == 2500) name += QByteArray(1000, 'z');
        // Sizes run from 0 to 699. Members 700, 1400, 2100 and 2800 come out empty, so there one
        // header follows directly on another.
        const int size = i == 1500 ? ArchiveFile::kSmallMember * 2 : (i * 37) % 700;
        members.emplace_back(name, QByteArray(size, char('0' + i % 10)));
        entries += rawEntry(name, members.back().second);
    }
    TempFolder dir;
    ArchiveFile archive;
    archive.setFileName(dir.write("w.dat", rawArchive(int32_t(members.size()), entries)));
    ASSERT_TRUE(archive.OpenArchive());
    const auto listed = listing(archive);
    // This must end the case on a mismatch, because the loop below indexes "listed" by the size of
    // "members".
    ASSERT_EQ(listed.size(), members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        ASSERT_EQ(listed[i].first, QString::fromLatin1(members[i].first)) << i;
        ASSERT_EQ(listed[i].second, members[i].second.size()) << i;
    }
    // These are the large member and its two neighbours, the one with the longest name, and the
    // last. None is empty: an empty one would write no file and leave the previous "out" to be
    // compared.
    for (const int i : {1499, 1500, 1501, 2500, 2999}) {
        ASSERT_TRUE(archive.ExtractFile(i, dir.file("out")));
        EXPECT_EQ(readFile(dir.file("out")), members[size_t(i)].second) << i;
    }
}
