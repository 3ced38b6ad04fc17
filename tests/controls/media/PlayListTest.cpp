/*
 * Checks how play list files become lists of entries. The first test hands raw bytes straight to
 * PlayList::parse, with the file name choosing the format and the folder completing relative
 * names. The second goes through PlayList::read with real files and then tests the size limits.
 */
#include "controls/media/PlayList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(PlayListTest, EachKindGivesItsEntriesInOrder) {
    // Extensions, tags and keys match in any case. Relative entries are joined to the folder with
    // a backslash, while absolute paths and addresses stay as they are. PLS entries keep the order
    // of their lines, not of their numbers, so file2 comes before File1. An empty or absent href
    // gives no entry.
    const struct {
        const char* file;
        QByteArray text;
        QStringList entries;
    } cases[] = {
        {"a.m3u",
         "#EXTM3U\r\n#EXTINF:3,Song\r\none.mp3\r\n\r\n  sub\\two.wma  \r\n",
         {"/disc\\one.mp3", "/disc\\sub\\two.wma"}},
        {"a.M3U8",
         "\xEF\xBB\xBFn\xC3\xA4me.ogg\n/abs/x.wav\nhttp://host/s.mp3\n",
         {QString::fromUtf8("/disc\\n\xC3\xA4me.ogg"), "/abs/x.wav", "http://host/s.mp3"}},
        {"a.m3u",
         "caf\xE9.mid\nC:\\Music\\b.mid\n", // the system code page
         {QString::fromUtf8("/disc\\caf\xC3\xA9.mid"), "C:\\Music\\b.mid"}},
        {"a.pls",
         "[playlist]\nfile2=b.wav\nTitle1=x\nFile1 = a.wav\nLength1=-1\n",
         {"/disc\\b.wav", "/disc\\a.wav"}},
        {"a.asx",
         "<ASX version=\"3.0\"><Entry><Ref HREF=\"one.wmv\"/></Entry>\n<entry><ref "
         "href='mms://h/two.asf'/></entry><REF  href = \"a&amp;b.wma\" /></ASX>",
         {"/disc\\one.wmv", "mms://h/two.asf", "/disc\\a&b.wma"}},
        {"a.wpl",
         "<?wpl version=\"1.0\"?><smil><body><seq><media src=\"..\\x.wma\"/>"
         "<media tid=\"{1}\" src=\"y.wmv\"/></seq></body></smil>",
         {"/disc\\..\\x.wma", "/disc\\y.wmv"}},
        {"a.asx", "<asx><ref href=\"\"/><ref></asx>", {}},
        {"a.m3u", "# only notes\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayList::parse(c.file, c.text, "/disc"), c.entries)
            << c.file << " " << c.text.constData();
}

TEST(PlayListTest, ReadingIsBoundedAndOnlyForPlayLists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile closes as the lambda returns, so the bytes are on disk before read opens the
        // path.
        return file.fileName();
    };
    // No value means that the name is not a play list to read; an empty list means that it is one
    // but yielded nothing, as for the oversized file, the missing file and the folder below.
    EXPECT_FALSE(PlayList::read(write("song.wav", "RIFF")).has_value());
    EXPECT_FALSE(PlayList::read("http://host/list.m3u").has_value()) << "an address plays as is";
    EXPECT_EQ(PlayList::read(write("ok.m3u", "a.wav\n")), QStringList{dir.path() + "\\a.wav"});
    EXPECT_EQ(PlayList::read(write("big.m3u", QByteArray(PlayList::kMaxFileBytes + 1, 'a'))),
              QStringList());
    EXPECT_EQ(PlayList::read(dir.filePath("missing.m3u")), QStringList());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pls"));
    EXPECT_EQ(PlayList::read(dir.filePath("folder.pls")), QStringList());

    QByteArray many;
    // Five entries too many: the list is cut at kMaxEntries, not refused. An entry one character
    // too long is dropped whole, not shortened.
    for (int i = 0; i < PlayList::kMaxEntries + 5; ++i)
        many += "x.wav\n";
    many += QByteArray(PlayList::kMaxEntryLength + 1, 'y') + "\n";
    EXPECT_EQ(PlayList::parse("m.m3u", many, "/d").size(), PlayList::kMaxEntries);
    EXPECT_TRUE(
        PlayList::parse("m.m3u", QByteArray(PlayList::kMaxEntryLength + 1, 'y'), "/d").isEmpty());
}

} // namespace
} // namespace korvane
