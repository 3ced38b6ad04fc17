#include "core/SequentialReader.h"

#include "core/AnsiCodepage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Every item or every line a reader gives.
QStringList all(SequentialReader& reader, bool (SequentialReader::*next)(QString&)) {
    QStringList result;
    QString piece;
    while ((reader.*next)(piece))
        result << piece;
    return result;
}

QStringList items(SequentialReader& reader) {
    return all(reader, &SequentialReader::readItem);
}

QStringList lines(SequentialReader& reader) {
    return all(reader, &SequentialReader::readLine);
}

// The items of a text, read from the text or from its bytes in the code page.

QStringList items(const QString& text) {
    SequentialReader reader;
    reader.openText(text);
    return items(reader);
}

QStringList itemsOfBytes(const QByteArray& bytes) {
    SequentialReader reader;
    reader.openBytes(bytes);
    return items(reader);
}

} // namespace

TEST(SequentialReader, ItemSyntax) {
    const struct {
        const char* what;
        const char* text;
        QStringList items;
    } cases[] = {
        {"quoted fields of a record",
         "\"obj2\",\"1\",\"Hello, world\"\r\n",
         {"obj2", "1", "Hello, world"}},
        {"unquoted fields lose surrounding blanks", "  a  , b\tc ,d", {"a", "b\tc", "d"}},
        {"a line end ends a field", "\"a\"\r\n\"b\"\n\"c\"\r\"d\"", {"a", "b", "c", "d"}},
        {"quoted blanks are kept", "\"  x  \"", {"  x  "}},
        {"text after a closing quote is dropped", "\"ab\"cd,\"e\"", {"ab", "e"}},
        {"empty fields between commas", "\"a\",,\"c\"", {"a", "", "c"}},
        {"empty quoted field", "\"\",\"x\"", {"", "x"}},
        {"blank lines between records are passed over",
         "\"a\"\r\n\r\n\r\n\"b\"\r\n\r\n",
         {"a", "b"}},
        {"an unclosed quote runs to the end", "\"abc, def", {"abc, def"}},
        {"a record across lines", "\"a\",\r\n\"b\"", {"a", "b"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(items(QString::fromUtf8(c.text)), c.items) << c.what;
        EXPECT_EQ(itemsOfBytes(c.text), c.items) << c.what << ", read from bytes";
    }
}

TEST(SequentialReader, LinesAndEndOfFile) {
    for (const bool fromBytes : {false, true}) {
        SequentialReader reader;
        const auto open = [&](const char* text) {
            if (fromBytes)
                reader.openBytes(text);
            else
                reader.openText(QString::fromUtf8(text));
        };
        open("one, two\r\n\r\nthree\nfour\r\n");
        EXPECT_EQ(lines(reader), (QStringList{"one, two", "", "three", "four"})) << fromBytes;
        EXPECT_TRUE(reader.atEnd());

        open("\"a\"\r\n  \r\n");
        QString item;
        EXPECT_FALSE(reader.atEndOfItems());
        EXPECT_TRUE(reader.readItem(item));
        EXPECT_TRUE(reader.atEndOfItems()) << "trailing blank lines hold no item";
        EXPECT_FALSE(reader.readItem(item));
    }
}

// Items and lines are decoded one by one from the file's bytes, and read what the same items of
// the whole decoded file hold, also in a code page of characters of two bytes, whose second byte
// may be any letter.
TEST(SequentialReader, ItemsDecodedOneByOneReadAsTheDecodedFile) {
    struct Restore {
        ~Restore() {
            qunsetenv("KORVANE_CODEPAGE");
            AnsiCodepage::reload();
        }
    } restore;
    for (const char* codepage : {"windows-1252", "windows-1256", "Shift_JIS"}) {
        qputenv("KORVANE_CODEPAGE", codepage);
        AnsiCodepage::reload();
        // Japanese "a page" in Shift_JIS (its second bytes are letters and digits), then bytes of
        // the upper half, around every mark of the syntax.
        const QByteArray bytes = "\"\x83\x79\x81\x5b\x83\x57\",\x83\x79, \"\xe9,\xe9\"\r\n"
                                 "  \xe4\x80 \t,\"\x80\"\xe9\xe9\n\x83\x57\r\n";
        const QString decoded = AnsiCodepage::decode(bytes);
        EXPECT_EQ(itemsOfBytes(bytes), items(decoded)) << codepage;
        SequentialReader fromBytes;
        fromBytes.openBytes(bytes);
        SequentialReader fromText;
        fromText.openText(decoded);
        EXPECT_EQ(lines(fromBytes), lines(fromText)) << codepage;
    }
}

TEST(SequentialReader, FilesAreDecodedWithTheAnsiCodePage) {
    TempFolder dir;
    SequentialReader reader;
    ASSERT_TRUE(reader.open(dir.write("t.txt", "\"caf\xe9 \x80\"")));
    QString item;
    ASSERT_TRUE(reader.readItem(item));
    EXPECT_EQ(item, QString::fromUtf8("café €"));
    EXPECT_FALSE(reader.open(dir.file("missing.txt")));
    EXPECT_FALSE(reader.open(dir.path())) << "a folder is not a file";
}

TEST(SequentialReader, ReadingRuleOfSettingsFiles) {
    TempFolder dir;
    // Items are joined without separators, then split at "#"; an unquoted comma disappears.
    const QString path =
        dir.write("data.req", "\"#6.1#Needs Windows 7#512\",\n\"#Needs more memory\"\r\n");
    bool opened = false;
    const QStringList fields = SequentialReader::readJoinedFields(path, &opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(fields, (QStringList{"", "6.1", "Needs Windows 7", "512", "Needs more memory"}));

    EXPECT_EQ(SequentialReader::readJoinedFields(dir.write("scr.res", "#1024,#768"), nullptr),
              (QStringList{"", "1024", "768"}));
    SequentialReader::readJoinedFields(dir.file("none"), &opened);
    EXPECT_FALSE(opened);
}
