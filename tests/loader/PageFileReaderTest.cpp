/*
 * Checks the text parsing beneath the page build on plain strings, without a window or a project.
 * PageFileReader cuts quoted text into records of fourteen fields, the functions in `fields` cut a
 * single field into parts and give them meaning, and ZOrderStep splits a line of the stacking file
 * whose code is then looked up in a table. What is missing or unknown comes back as an empty
 * optional or a null pointer.
 */
#include "loader/PageFileReader.h"
#include "loader/RecordFields.h"
#include "loader/ZOrderFile.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(PageFileReader, RecordsOfFourteenFieldsIndependentOfLines) {
    PageFileReader reader;
    // The comma in "Hello, world" is inside quotes and so does not end the field. The second
    // record breaks off after five fields and goes on in the next line, because fields are counted
    // and lines are not.
    reader.openText(
        "\"obj2\",\"1\",\"Hello, "
        "world\",\"120\",\"240\",\"300\",\"1500\",\"jump***Sepa***2\",\"0\","
        "\"tip\",\"16777215\",\"3\",\"255**qk**2\",\"12**qk**Arial**qk**False**qk**0\"\r\n"
        "\"Image\",\"1\",\"\",\"0\",\"0\",\r\n\"10\",\"10\",\"True\",\"\",\"\",\"\",\"\",\"\","
        "\"0\"\r\n"
        "\"opt\",\"1\",\"cut short\"\r\n");
    PageObjectRecord record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.typeCode(), "obj2");
    EXPECT_EQ(record.text(), "Hello, world");
    EXPECT_EQ(record.height(), "300");
    EXPECT_EQ(record.width(), "1500");
    // Fields are numbered from 1, so 14 is the last one.
    EXPECT_EQ(record.param(14), "12**qk**Arial**qk**False**qk**0");
    ASSERT_TRUE(reader.next(record)) << "a record may run over several lines";
    EXPECT_EQ(record.typeCode(), "Image");
    EXPECT_EQ(record.param(8), "True");
    EXPECT_FALSE(reader.next(record)) << "a record cut short by the end is dropped";
    EXPECT_EQ(record.typeCode(), "Image") << "and leaves the last whole record alone";
}

TEST(RecordFields, PartsStylesAndTips) {
    // Parts are numbered from 0, unlike the fields of a record.
    EXPECT_EQ(fields::part("a**qk**b**qk**c", fields::kProps, 2), "c");
    EXPECT_EQ(fields::part("a**qk**b", fields::kProps, 2), std::nullopt);
    EXPECT_EQ(fields::part("a**QK**b", fields::kProps, 1), std::nullopt) << "separators are exact";
    // An empty text still has a part 0, which is empty; only a part beyond the last separator is
    // reported as missing.
    EXPECT_EQ(fields::part("", fields::kProps, 0), "");

    // Codes are matched as exact text, so "01" and " 1" are unknown although they would convert to
    // 1. For unknown codes the bold and italic columns are not read.
    const struct {
        const char* code;
        bool known, bold, italic;
    } styles[] = {
        {"1", true, false, false},   {"2", true, false, true},    {"3", true, true, false},
        {"4", true, true, true},     {"5", false, false, false},  {"", false, false, false},
        {"01", false, false, false}, {" 1", false, false, false},
    };
    for (const auto& s : styles) {
        const auto style = fields::fontStyle(s.code);
        ASSERT_EQ(style.has_value(), s.known) << s.code;
        if (style) {
            EXPECT_EQ(style->bold, s.bold) << s.code;
            EXPECT_EQ(style->italic, s.italic) << s.code;
        }
    }

    const auto plain = fields::tipSpec("Just a tip");
    EXPECT_EQ(plain.tooltip, "Just a tip");
    // A tip without further parts counts as visible, while a missing enabled part stays empty, so
    // it can be told apart from "False".
    EXPECT_EQ(plain.visible, "True");
    const auto full = fields::tipSpec("Tip#QK#False#QK#True");
    EXPECT_EQ(full.tooltip, "Tip");
    EXPECT_EQ(full.visible, "False");
    EXPECT_EQ(full.enabled, "True");
    EXPECT_EQ(fields::tipSpec("Tip#QK#False").enabled, std::nullopt);
}

TEST(ZOrderFile, LinesAndCodes) {
    // Parsing only splits the line at "ID" and judges nothing: the index "x" is kept as text, and
    // a fourth piece such as the 9 in "cmdID1ID0ID9" is dropped.
    const struct {
        const char* line;
        const char* code;
        std::optional<QString> index, position;
    } cases[] = {
        {"cmdID1ID0", "cmd", "1", "0"},
        {"aapID2ID1", "aap", "2", "1"},
        {"WMBIDxID1", "WMB", "x", "1"},
        {"cmdID1", "cmd", "1", std::nullopt},
        {"cmd", "cmd", std::nullopt, std::nullopt},
        {"", "", std::nullopt, std::nullopt},
        {"cmdID1ID0ID9", "cmd", "1", "0"},
    };
    for (const auto& c : cases) {
        const ZOrderStep step = ZOrderStep::parse(c.line);
        EXPECT_EQ(step.code, c.code) << c.line;
        EXPECT_EQ(step.index, c.index) << c.line;
        EXPECT_EQ(step.position, c.position) << c.line;
    }
    EXPECT_EQ(zOrderCodes().size(), 20u);
    EXPECT_NE(findZOrderCode("lb"), nullptr);
    // The lookup takes the code exactly as written, with its case and without added spaces.
    EXPECT_EQ(findZOrderCode("CMD"), nullptr);
    EXPECT_EQ(findZOrderCode(" cmd"), nullptr);
    EXPECT_EQ(findZOrderCode("cmd "), nullptr);
    EXPECT_EQ(QString::fromUtf16(findZOrderCode("FLE")->arrayName), "File");
}
