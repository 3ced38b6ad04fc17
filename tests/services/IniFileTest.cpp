/*
 * Pins down how an INI file is read and edited, byte for byte on the writing side. The tests put
 * raw bytes into a temporary file, point one IniFile at it and compare either the decoded values
 * or the whole file afterwards. Reading values looks at the first section of a name, whereas
 * renaming and deleting a section touch every one of that name. Return values need care: some
 * edits report success when there was nothing to do, and renaming returns false even when it
 * worked. The last tests also use PrivateProfile directly, for its buffer sizes and its file size
 * limit.
 */
#include "services/IniFile.h"

#include "core/PrivateProfile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class IniFileTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    IniFile ini;

    // Replaces settings.ini as a whole and points ini at it, so a test can call this again for new
    // content.
    QString write(const QByteArray& content) {
        const QString path = folder.write(QStringLiteral("settings.ini"), content);
        ini.setFileName(path);
        return path;
    }
    QByteArray content() const { return test::readFile(ini.FileName()); }
};

// General appears twice in different letter case, and one header has blanks inside its brackets;
// the readers below treat both points differently.
const QByteArray kSample = "; leading comment\r\n"
                           "orphan=before any section\r\n"
                           "[General]\r\n"
                           "Name=Korvane\r\n"
                           "  Spaced   =   value with blanks   \r\n"
                           "Empty=\r\n"
                           "Quoted=\"in quotes\"\r\n"
                           "Single='single'\r\n"
                           "Half=\"half\r\n"
                           "NoEquals\r\n"
                           ";Comment=not a value\r\n"
                           "\r\n"
                           "[ Other Section ]\r\n"
                           "Name=Other\r\n"
                           "[general]\r\n"
                           "Name=second general\r\n"
                           "Late=only in the second\r\n";

} // namespace

TEST_F(IniFileTest, ReadValueTable) {
    write(kSample);
    // Quotes go only as a pair: Quoted loses both, while Half keeps its single opening one. A line
    // without "=" and a line starting with ";" give no value. The blanks inside "[ Other Section
    // ]" don't matter to this lookup.
    const struct {
        const char* section;
        const char* name;
        const char* result;
    } cases[] = {
        {"General", "Name", "Korvane"},
        {"GENERAL", "name", "Korvane"},             // names ignore case; the first section is used
        {"General", "Spaced", "value with blanks"}, // blanks around "=" and at the ends go
        {"General", "Empty", "DEF"},                // an empty value gives the default
        {"General", "Quoted", "in quotes"},
        {"General", "Single", "single"},
        {"General", "Half", "\"half"},
        {"General", "NoEquals", "DEF"},
        {"General", ";Comment", "DEF"},
        {"General", "Missing", "DEF"},
        {"General", "Late", "DEF"}, // only the first section of a name is read
        {"Other Section", "Name", "Other"},
        {"Missing", "Name", "DEF"},
        {"", "orphan", "DEF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadValue(QString::fromUtf8(c.section), QString::fromUtf8(c.name),
                                QStringLiteral("DEF")),
                  QString::fromUtf8(c.result))
            << c.section << "/" << c.name;
    }
}

TEST_F(IniFileTest, ReadValueOfMissingFile) {
    ini.setFileName(folder.file(QStringLiteral("missing.ini")));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("default")),
              QStringLiteral("default"));
    ini.setFileName(QString());
    EXPECT_EQ(ini.ReadValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("missing.ini"))));
}

TEST_F(IniFileTest, ReadValueKeepsTheFirst127Characters) {
    QString longValue;
    for (int i = 0; i < 200; ++i)
        longValue += QChar(u'a' + i % 26);
    write("[S]\r\nLong=" + longValue.toLatin1() + "\r\nExact=" + longValue.left(127).toLatin1() +
          "\r\nOver=" + longValue.left(128).toLatin1() + "\r\nErr={ERR}\r\n");
    EXPECT_EQ(ini.ReadValue(QStringLiteral("S"), QStringLiteral("Long"), QString()),
              longValue.left(127));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("S"), QStringLiteral("Exact"), QString()),
              longValue.left(127));
    // Of 128 characters only the last is lost; Exact, with 127, comes back whole.
    EXPECT_EQ(ini.ReadValue(QStringLiteral("S"), QStringLiteral("Over"), QString()),
              longValue.left(127));
    // The marker text itself reads as missing: it is what a missing value reads as.
    EXPECT_EQ(ini.ReadValue(QStringLiteral("S"), QStringLiteral("Err"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFileTest, ReadsTheAnsiCodePageAndAnyLineEnd) {
    // The three lines end in LF, CR and CR LF, and the bytes E9 and EF are é and ï in the Windows
    // Western code page.
    write("[Caf\xe9]\nName=na\xefve\rOther=x\r\n");
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Café"), QStringLiteral("Name"), QString()),
              QStringLiteral("naïve"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("café"), QStringLiteral("Other"), QString()),
              QStringLiteral("x"));
    EXPECT_EQ(ini.GetSections(), QStringList{QStringLiteral("Café")});
}

TEST_F(IniFileTest, GetSections) {
    write("a=1\r\nb=2\r\n");
    EXPECT_TRUE(ini.GetSections().isEmpty());

    write(kSample);
    // File order, letter case, inner blanks and repeated names are all kept, unlike in ReadValue,
    // where General and general are one name.
    EXPECT_EQ(ini.GetSections(),
              (QStringList{QStringLiteral("General"), QStringLiteral(" Other Section "),
                           QStringLiteral("general")}));
    // A trimmed line counts when it begins with "[" and ends with "]". So "[]" gives an empty name
    // and "[a]b]" gives "a]b", while "[No close" and "[x] trailing" are skipped.
    write("  [Indented]  \r\n[No close\r\n[]\r\n[a]b]\r\n[x] trailing\r\n");
    EXPECT_EQ(ini.GetSections(),
              (QStringList{QStringLiteral("Indented"), QString(), QStringLiteral("a]b")}));

    ini.setFileName(folder.file(QStringLiteral("missing.ini")));
    EXPECT_TRUE(ini.GetSections().isEmpty());
}

TEST_F(IniFileTest, SectionExists) {
    write(kSample);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("general")));
    // Letter case is ignored but the blanks inside the brackets count, although ReadValue finds
    // the same section without them.
    EXPECT_TRUE(ini.SectionExists(QStringLiteral(" OTHER SECTION ")));
    EXPECT_FALSE(
        ini.SectionExists(QStringLiteral("Other Section"))); // the text between the brackets
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Missing")));
}

TEST_F(IniFileTest, GetValues) {
    write(kSample);
    // Late is absent because only the first General section is listed. NoEquals is a name here
    // although ReadValue finds no value for it, and the comment line is left out.
    EXPECT_EQ(
        ini.GetValues(QStringLiteral("General")),
        (QStringList{QStringLiteral("Name"), QStringLiteral("Spaced"), QStringLiteral("Empty"),
                     QStringLiteral("Quoted"), QStringLiteral("Single"), QStringLiteral("Half"),
                     QStringLiteral("NoEquals")}));
    EXPECT_EQ(ini.GetValues(QStringLiteral("other section")), QStringList{QStringLiteral("Name")});
    EXPECT_TRUE(ini.GetValues(QStringLiteral("Missing")).isEmpty());

    // A list longer than the 8,192-character buffer is cut.
    QByteArray many = "[Many]\r\n";
    for (int i = 0; i < 1000; ++i)
        many +=
            "Name" + QByteArray::number(100000 + i) + "=x\r\n"; // 10 characters + separator each
    write(many);
    const QStringList names = ini.GetValues(QStringLiteral("Many"));
    // Each name takes 10 + 1 = 11 characters, so 744 whole names fill 744 x 11 = 8,184 of the
    // 8,192. The remaining 8 hold "Name10" and two characters to end the list, which makes 745
    // entries.
    ASSERT_EQ(names.size(), 745);
    EXPECT_EQ(names.at(743), QStringLiteral("Name100743"));
    EXPECT_EQ(names.at(744), QStringLiteral("Name10")); // the last name is shortened
}

TEST_F(IniFileTest, RenameSectionRenamesAndReturnsFalse) {
    write("[One]\r\na=1\r\n\r\n  [TWO]  \r\nb=2\r\n[one]\r\nc=3");
    // The result is false although the file has changed, so it can't tell a caller whether the
    // rename worked.
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("one"), QStringLiteral("Renamed")));
    // Both One and one are renamed. Lines that don't match, such as the indented TWO header, stay
    // as they were, and the last line gains its missing line break.
    EXPECT_EQ(content(),
              QByteArray("[Renamed]\r\na=1\r\n\r\n  [TWO]  \r\nb=2\r\n[Renamed]\r\nc=3\r\n"));
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("Two"), QStringLiteral("Zwei")));
    // The matching header line is replaced as a whole, so its blanks at both ends go.
    EXPECT_EQ(content(),
              QByteArray("[Renamed]\r\na=1\r\n\r\n[Zwei]\r\nb=2\r\n[Renamed]\r\nc=3\r\n"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("zwei")));

    ini.setFileName(folder.file(QStringLiteral("missing.ini")));
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(QFileInfo::exists(ini.FileName()));
}

TEST_F(IniFileTest, SetValue) {
    ini.setFileName(folder.file(QStringLiteral("new.ini")));
    EXPECT_FALSE(ini.IniFound());
    // The first value creates the file, the section and the line. A result other than 0 means
    // success.
    EXPECT_NE(ini.SetValue(QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("one")),
              0);
    EXPECT_TRUE(ini.IniFound());
    EXPECT_EQ(content(), QByteArray("[Main]\r\nKey=one\r\n"));

    EXPECT_NE(ini.SetValue(QStringLiteral("main"), QStringLiteral("KEY"), QStringLiteral("two")),
              0);
    EXPECT_EQ(content(), QByteArray("[Main]\r\nKey=two\r\n")); // the line keeps its name
    EXPECT_NE(ini.SetValue(QStringLiteral("Main"), QStringLiteral("Second"), QStringLiteral("2")),
              0);
    EXPECT_NE(ini.SetValue(QStringLiteral("Next"), QStringLiteral("Key"), QStringLiteral("n")), 0);
    // A new section is set off from existing text by an empty line; the very first one starts at
    // the top.
    EXPECT_EQ(content(), QByteArray("[Main]\r\nKey=two\r\nSecond=2\r\n\r\n[Next]\r\nKey=n\r\n"));
    // A new value goes after the section's last line, before the empty lines.
    EXPECT_NE(
        ini.SetValue(QStringLiteral("Main"), QStringLiteral("Third"), QStringLiteral("a=b é")), 0);
    // Only the first "=" separates name and value, and é is stored as the single byte E9.
    EXPECT_EQ(
        content(),
        QByteArray("[Main]\r\nKey=two\r\nSecond=2\r\nThird=a=b \xe9\r\n\r\n[Next]\r\nKey=n\r\n"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Main"), QStringLiteral("Third"), QString()),
              QStringLiteral("a=b é"));

    ini.setFileName(QString());
    EXPECT_EQ(ini.SetValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), 0);
}

TEST_F(IniFileTest, SetValueKeepsOtherLines) {
    write("; comment\r\n[A]\r\nx = 1 \r\n; note\r\n\r\n[B]\r\ny=2");
    // The line "x = 1 " becomes "x=9": the name keeps its own case, while the blanks around the
    // old value are lost.
    EXPECT_NE(ini.SetValue(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("9")), 0);
    EXPECT_EQ(content(), QByteArray("; comment\r\n[A]\r\nx=9\r\n; note\r\n\r\n[B]\r\ny=2\r\n"));
}

TEST_F(IniFileTest, DeleteValueAndDeleteSection) {
    write("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
    EXPECT_NE(ini.DeleteValue(QStringLiteral("a"), QStringLiteral("X")), 0);
    EXPECT_EQ(content(), QByteArray("[A]\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n"));
    // Deleting something that isn't there counts as success and leaves the file alone.
    EXPECT_NE(ini.DeleteValue(QStringLiteral("A"), QStringLiteral("missing")), 0);
    EXPECT_NE(ini.DeleteValue(QStringLiteral("Missing"), QStringLiteral("y")), 0);
    EXPECT_EQ(content(), QByteArray("[A]\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n"));

    EXPECT_NE(ini.DeleteSection(QStringLiteral("A")), 0); // every section of that name
    EXPECT_EQ(content(), QByteArray("[B]\r\nz=3\r\n"));
    EXPECT_NE(ini.DeleteSection(QStringLiteral("Missing")), 0);
    EXPECT_EQ(content(), QByteArray("[B]\r\nz=3\r\n"));

    ini.setFileName(folder.file(QStringLiteral("missing.ini")));
    EXPECT_NE(ini.DeleteValue(QStringLiteral("A"), QStringLiteral("x")), 0);
    EXPECT_NE(ini.DeleteSection(QStringLiteral("A")), 0);
    EXPECT_FALSE(QFileInfo::exists(ini.FileName())); // nothing created
}

TEST_F(IniFileTest, AddSectionAndCreateIni) {
    ini.setFileName(folder.file(QStringLiteral("made.ini")));
    ini.AddSection(QStringLiteral("First"));
    // AddSection doesn't look for an existing header, so a second call adds a second one. The
    // first call also created the file.
    ini.AddSection(QStringLiteral("First"));
    EXPECT_EQ(content(), QByteArray("[First]\r\n[First]\r\n"));
    EXPECT_EQ(ini.GetSections(), (QStringList{QStringLiteral("First"), QStringLiteral("First")}));
    ini.CreateIni();
    EXPECT_TRUE(ini.IniFound());
    EXPECT_EQ(content(), QByteArray());
    EXPECT_TRUE(ini.GetSections().isEmpty());
}

TEST_F(IniFileTest, IniFoundAndProjectPaths) {
    EXPECT_FALSE(ini.IniFound()); // empty name
    const QString path = write("[S]\r\nk=v\r\n");
    EXPECT_TRUE(ini.IniFound());
    // The project's form of the path: backslashes and another letter case.
    ini.setFileName(QString(path)
                        .replace(u'/', u'\\')
                        .replace(QStringLiteral("settings.ini"), QStringLiteral("SETTINGS.INI")));
    // The name is matched to the real file in spite of the backslashes and the other case.
    EXPECT_TRUE(ini.IniFound());
    EXPECT_EQ(ini.ReadValue(QStringLiteral("S"), QStringLiteral("k"), QString()),
              QStringLiteral("v"));
    ini.setFileName(folder.path());
    EXPECT_FALSE(ini.IniFound()); // a folder
    EXPECT_TRUE(IniFile::IsSectionLine(QStringLiteral("  [x]  ")));
    EXPECT_FALSE(IniFile::IsSectionLine(QStringLiteral("[x] y")));
    EXPECT_FALSE(IniFile::IsSectionLine(QStringLiteral("\t[x]"))); // only blanks are trimmed
}

TEST(PrivateProfile, GetStringBufferAndDefault) {
    test::TempFolder folder;
    const QString path = folder.write(QStringLiteral("p.ini"), "[S]\r\nk=abcdef\r\n");
    // The size includes the closing null: 4 leaves room for "abc".
    EXPECT_EQ(PrivateProfile::getString(path, u"S", u"k", QStringLiteral("d"), 4),
              QStringLiteral("abc"));
    // With size 1 only the null fits, so the found value comes back empty instead of as the
    // default.
    EXPECT_EQ(PrivateProfile::getString(path, u"S", u"k", QStringLiteral("d"), 1), QString());
    EXPECT_EQ(PrivateProfile::getString(path, u"S", u"x", QStringLiteral("def  "), 128),
              QStringLiteral("def"));
    EXPECT_EQ(PrivateProfile::value(path, u"s", u"K"), QStringLiteral("abcdef"));
    EXPECT_EQ(PrivateProfile::value(path, u"s", u"x"), std::nullopt);
    EXPECT_EQ(PrivateProfile::sectionNames(path), QStringList{QStringLiteral("S")});
}

TEST_F(IniFileTest, AnOversizedFileIsNeitherReadNorWrittenOver) {
    const QString path = write("[General]\r\nName=Korvane\r\n");
    QFile file(path);
    // One byte over the limit. Resizing only adds zero bytes at the end, so the section text is
    // still there and only the size can make the read fail.
    const qint64 size = PrivateProfile::kMaxFileBytes + 1;
    ASSERT_TRUE(file.resize(size));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("General"), QStringLiteral("Name"), QStringLiteral("-")),
              "-");
    EXPECT_TRUE(ini.GetSections().isEmpty());
    EXPECT_EQ(ini.SetValue(QStringLiteral("General"), QStringLiteral("Name"), QStringLiteral("x")),
              0);
    // The results aren't looked at; the size check below shows that neither call rewrote the file.
    // A rename from General to Other alone would shorten it by two bytes.
    ini.DeleteValue(QStringLiteral("General"), QStringLiteral("Name"));
    ini.RenameSection(QStringLiteral("General"), QStringLiteral("Other"));
    EXPECT_EQ(QFileInfo(path).size(), size);
}
