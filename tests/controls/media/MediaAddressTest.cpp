/*
 * Checks how media arguments in three written forms are parsed into a kind, an address, and a pack
 * with its member, and how file names are resolved or refused. A table of cases drives one
 * parameterised test, whose letter picks the parser. The last test covers the background music
 * list, which walks round the sound files of a folder.
 */
#include "controls/media/MediaAddress.h"
#include "controls/media/BackgroundMusicList.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Kind = MediaAddress::Kind;

// One argument and the parse expected from it; fields that do not apply to the kind are expected
// to be empty.
struct AddressCase {
    const char* name;
    char form; // 'p' player argument, 'w' web argument, 'r' record source
    const char* text;
    Kind kind;
    const char* address;
    const char* pack;
    const char* member;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class MediaAddressForms : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MediaAddressForms, Parses) {
    const AddressCase& c = GetParam();
    // Any letter other than p and w goes to the record source parser.
    const MediaAddress a = c.form == 'p'   ? MediaAddress::fromPlayerArgument(c.text)
                           : c.form == 'w' ? MediaAddress::fromWebArgument(c.text)
                                           : MediaAddress::fromRecordSource(c.text);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.address, QString(c.address));
    EXPECT_EQ(a.pack, QString(c.pack));
    EXPECT_EQ(a.member, QString(c.member));
}

// Markers count only at the very start and in exact case: "x UPX#a.pakUPX#b" stays a plain file
// name, and a record source starting with URL instead of url gives None. A web marker with no
// address after it also gives None. In a pack argument, **qk** ends the member name. Case names
// become test names, so they hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaAddressForms,
    ::testing::Values(
        AddressCase{"player_web", 'p', "URLUrl**#**URLhttp://a/b.mp3Url**#**URLrest", Kind::Web,
                    "http://a/b.mp3", "", ""},
        AddressCase{"player_web_without_address", 'p', "URL", Kind::None, "", "", ""},
        AddressCase{"player_pack", 'p', "UPX#media.pakUPX#song.mp3**qk**ignored", Kind::Pack, "",
                    "media.pak", "song.mp3"},
        AddressCase{"player_pack_behind_text", 'p', "x UPX#a.pakUPX#b", Kind::File,
                    "x UPX#a.pakUPX#b", "", ""},
        AddressCase{"player_word_in_lower_case_is_a_file", 'p', "play", Kind::File, "play", "", ""},
        AddressCase{"player_empty", 'p', "", Kind::File, "", "", ""},
        AddressCase{"web_cuts_the_fragment", 'w', "URL#http://x.org/page#part", Kind::Web,
                    "http://x.org/page", "", ""},
        AddressCase{"web_without_hash", 'w', "URL", Kind::None, "", "", ""},
        AddressCase{"web_file", 'w', "docs\\index.html", Kind::File, "docs\\index.html", "", ""},
        AddressCase{"record_url", 'r', "url#$#http://a/v.wmv", Kind::Web, "http://a/v.wmv", "", ""},
        AddressCase{"record_file", 'r', "fle#$#video\\clip.wmv", Kind::File, "video\\clip.wmv", "",
                    ""},
        AddressCase{"record_pack", 'r', "fle#$#UPX#m.pakUPX#c.wmv", Kind::Pack, "", "m.pak",
                    "c.wmv"},
        AddressCase{"record_kind_in_capitals", 'r', "URL#$#http://a", Kind::None, "", "", ""}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(MediaAddressFiles, ProgramFilesNeverClimbOutOfTheFolder) {
    // The text is joined to the folder as it stands: backslashes are kept, and a drive letter does
    // not make the path absolute.
    EXPECT_EQ(MediaAddress::programFile("/disc/", "video\\clip.wmv"), "/disc/video\\clip.wmv");
    EXPECT_EQ(MediaAddress::programFile("/disc/", ""), "/disc/");
    EXPECT_EQ(MediaAddress::programFile("/disc/", "C:\\films\\a.avi"), "/disc/C:\\films\\a.avi");
    // A part that is "..", between slashes of either kind and even with a space before it, makes
    // the result empty.
    for (const char* text : {"..\\secret.txt", "a/../../b", "a\\ ..\\b", ".."}) {
        EXPECT_EQ(MediaAddress::programFile("/disc/", text), "") << text;
    }
    for (const char* name : {"song.mp3", "a b.wav"})
        EXPECT_TRUE(MediaAddress::isSafeMemberName(name));
    // A member must be a bare file name, so an empty name, "..", either slash and a drive colon
    // are all refused.
    for (const char* name : {"", "..", "a/b", "a\\b", "C:x", "/etc/passwd"}) {
        EXPECT_FALSE(MediaAddress::isSafeMemberName(name)) << name;
    }
}

TEST(BackgroundMusic, LoopsThroughTheFolderAndStopsWhenEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("Data/Sound");
    for (const char* name : {"b.wav", "a.mp3", "c.MID"}) {
        // Opening a temporary QFile for writing creates an empty file, which is enough because the
        // list goes by names alone.
        QFile(dir.filePath(QString("Data/Sound/") + name)).open(QIODevice::WriteOnly);
    }
    QFile(dir.filePath("Data/Sound/notes.txt")).open(QIODevice::WriteOnly);
    BackgroundMusicList list;
    // Backslash and lower case must still find Data/Sound; notes.txt is left out for its
    // extension, while .MID in capitals is kept.
    list.setFolder(dir.filePath("data\\sound"));
    // Names match without regard to case, as the projects were authored.
    EXPECT_EQ(list.files(), QStringList({"a.mp3", "b.wav", "c.MID"}));
    EXPECT_TRUE(list.current().endsWith("/a.mp3"));
    EXPECT_TRUE(list.next().endsWith("/b.wav"));
    EXPECT_TRUE(list.next().endsWith("/c.MID"));
    EXPECT_TRUE(list.next().endsWith("/a.mp3")) << "after the last file comes the first";
    // Moves on to b.wav, so that first() has to go back to a.mp3 and not merely stay there.
    list.next();
    EXPECT_TRUE(list.first().endsWith("/a.mp3"));

    // A missing folder behaves like an empty one: stepping through it gives an empty string.
    BackgroundMusicList empty;
    empty.setFolder(dir.filePath("missing"));
    EXPECT_EQ(empty.next(), "");
    EXPECT_EQ(empty.first(), "");
}

} // namespace
} // namespace korvane
