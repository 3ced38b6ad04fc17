/*
 * Pins down number parsing and formatting with tables of inputs and results. The strict
 * conversions take the whole text or return no value, while leadingNumber reads as far as it can
 * and gives 0 when nothing fits. Rounding half to even underlies the whole-number results.
 */
#include "core/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

TEST(Conversions, RoundHalfEven) {
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. The -0.5 case compares equal to 0
    // whatever the sign of the zero.
    const struct {
        double in, out;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},
        {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conv::roundHalfEven(c.in), c.out) << c.in;
}

TEST(Conversions, StrictWholeNumbers) {
    // Range is judged after rounding: 32767.5 goes to the even 32768 and no longer fits. Hex is
    // taken as a 16-bit pattern, so FFFF is -1. Blanks around the number are allowed, but an empty
    // text or leftover letters give no value.
    const struct {
        const char16_t* text;
        std::optional<int16_t> value;
    } cases[] = {
        {u"12", 12},     {u" 12 ", 12},  {u"-7", -7},       {u"+3", 3},       {u"2.5", 2},
        {u"3.5", 4},     {u"-2.5", -2},  {u"1,000", 1000},  {u"&H10", 16},    {u"&hFFFF", -1},
        {u"&O17", 15},   {u"1e3", 1000}, {u"32767", 32767}, {u"32767.5", {}}, {u"-32768", -32768},
        {u"-32769", {}}, {u"", {}},      {u"  ", {}},       {u"12abc", {}},   {u"abc", {}},
        {u"1.2.3", {}},  {u"&H", {}},    {u"&HG", {}},      {u"1e", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conv::toInteger(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(Conversions, LongSingleAndOverflow) {
    EXPECT_EQ(conv::toLong(u"2147483647"), 2147483647);
    EXPECT_EQ(conv::toLong(u"2147483648"), std::nullopt);
    EXPECT_EQ(conv::toLong(u"&HFFFFFFFF"), -1);
    EXPECT_EQ(conv::toLong(u"&H8000"), -32768); // four digits are a 16-bit pattern
    // Leading zeros count: eight digits are read as a 32-bit pattern, so the same 8000 stays
    // positive here.
    EXPECT_EQ(conv::toLong(u"&H00008000"), 32768);
    EXPECT_EQ(conv::toLong(u"-16777216"), -16777216);
    EXPECT_FLOAT_EQ(*conv::toSingle(u"1440.5"), 1440.5f);
    // The largest float is about 3.4e38, so this overflows and gives no value instead of infinity.
    EXPECT_EQ(conv::toSingle(u"1e39"), std::nullopt);
    EXPECT_EQ(conv::toSingle(u"x"), std::nullopt);
}

TEST(Conversions, Booleans) {
    const struct {
        const char16_t* text;
        std::optional<bool> value;
    } cases[] = {
        {u"True", true}, {u"FALSE", false}, {u"true", true}, {u"0", false}, {u"-1", true},
        {u"2", true},    {u"0.0", false},   {u"yes", {}},    {u"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conv::toBoolean(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(Conversions, LeadingNumber) {
    // Blanks, tabs and line breaks between digits are skipped, so " 1 2 3" is 123. A comma ends
    // the number here, unlike in the strict conversions, and an exponent without digits is
    // dropped: "1e" is 1.
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"12abc", 12},   {u"1,5", 1},  {u"", 0},      {u"abc", 0},       {u" 1 2 3", 123},
        {u"-4.5x", -4.5}, {u".5", 0.5}, {u"1e2", 100}, {u"1e", 1},        {u"&HFF", 255},
        {u"&HFFFF", -1},  {u"&O10", 8}, {u"&Hzz", 0},  {u"3\t4\n5", 345}, {u"+7", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(conv::leadingNumber(QStringView(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(Conversions, NumberFormatting) {
    // Fifteen significant digits are kept, which turns 0.1 + 0.2 into 0.3. 1e15 would need sixteen
    // digits and switches to exponent form, with at least two exponent digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e-7, "1.5E-07"},
        {0.0001, "0.0001"},
        {100, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conv::formatNumber(c.value).toStdString(), c.text) << c.value;
    EXPECT_EQ(conv::formatSingle(1.1f).toStdString(), "1.1");
    // A formatted number reads back as itself.
    EXPECT_EQ(conv::toDouble(conv::formatNumber(0.5 + 0.5)), 1.0);
}
