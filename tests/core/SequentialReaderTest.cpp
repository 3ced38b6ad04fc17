#include "core/SequentialReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QStringList items(const QString& text) {
    SequentialReader reader;
    reader.openText(text);
    QStringList result;
    QString item;
    while (reader.readItem(item))
        result << item;
    return result;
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
    for (const auto& c : cases)
        EXPECT_EQ(items(QString::fromUtf8(c.text)), c.items) << c.what;
}

TEST(SequentialReader, LinesAndEndOfFile) {
    SequentialReader reader;
    reader.openText("one, two\r\n\r\nthree\nfour\r\n");
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines << line;
    EXPECT_EQ(lines, (QStringList{"one, two", "", "three", "four"}));
    EXPECT_TRUE(reader.atEnd());

    reader.openText("\"a\"\r\n  \r\n");
    QString item;
    EXPECT_FALSE(reader.atEndOfItems());
    EXPECT_TRUE(reader.readItem(item));
    EXPECT_TRUE(reader.atEndOfItems()) << "trailing blank lines hold no item";
    EXPECT_FALSE(reader.readItem(item));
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
