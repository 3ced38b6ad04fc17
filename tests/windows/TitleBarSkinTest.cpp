/*
 * Parses title bar skin text and files and checks the fields that result. A record is a line of 21
 * comma-separated values, and each record is laid over the ones before it, so a later value wins
 * and a field that is bad or absent leaves the earlier one. Fields are optionals: one that no
 * record has set stays empty instead of becoming zero.
 */
#include "windows/TitleBarSkin.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

const char* const kFirst = "255,65280,16711680,0,16777215,8421504,12632256,0,8421504,0,"
                           "13,1,True,False,5,true,false,false,TRUE,0,255\r\n";
const char* const kSecond = "1,2,3,4,5,6,7,8,9,10,14,2,False,True,2.5,0,1,1,0,1,-2147483633\r\n";

TEST(TitleBarSkin, TwoRecordsTheLastWins) {
    const TitleBarSkin skin =
        TitleBarSkin::parse(QString::fromLatin1(kFirst) + QString::fromLatin1(kSecond));
    EXPECT_EQ(skin.records, 2);
    EXPECT_EQ(skin.BackColorV1Begin, 1);
    EXPECT_EQ(skin.CaptionBorderColor, 10);
    EXPECT_EQ(skin.Style, 14);
    EXPECT_EQ(skin.IconStyle, uint8_t(2));
    EXPECT_EQ(skin.ShowClose, false);
    EXPECT_EQ(skin.ShowMinimized, true);
    // value_or(0) makes an unset field fail the comparison instead of being read while empty.
    EXPECT_FLOAT_EQ(skin.BackColorCover.value_or(0), 2.5f);
    EXPECT_EQ(skin.Caption3DBottom, false);
    EXPECT_EQ(skin.Caption3DLeft, true);
    EXPECT_EQ(skin.CaptionBorder, true);
    // The file holds the colour as a signed number: -2147483633 is -2147483648 + 15, which has the
    // bits 0x8000000F.
    EXPECT_EQ(skin.FrameColor, int32_t(0x8000000F));
}

TEST(TitleBarSkin, BadFieldsKeepTheirValueAndTheRestApplies) {
    const TitleBarSkin skin = TitleBarSkin::parse(
        QString::fromLatin1(kFirst) +
        QStringLiteral("x,2,3,4,5,6,7,8,9,10,99999999999,300,maybe,1,abc,1,1,1,1,1,7"));
    EXPECT_EQ(skin.BackColorV1Begin, 255) << "not a number: the first record's value stays";
    EXPECT_EQ(skin.BackColorV1End, 2);
    EXPECT_EQ(skin.Style, 13) << "too large for 32 bits";
    EXPECT_EQ(skin.IconStyle, uint8_t(1)) << "above a byte";
    EXPECT_EQ(skin.ShowClose, true);
    EXPECT_FLOAT_EQ(skin.BackColorCover.value_or(0), 5.0f);
    EXPECT_EQ(skin.FrameColor, 7);
}

TEST(TitleBarSkin, ShortRecordAppliesWhatItHas) {
    // Quotes around a number are dropped, and a record needs neither all its fields nor a line
    // end.
    const TitleBarSkin skin = TitleBarSkin::parse(QStringLiteral("\"1\",2,3"));
    EXPECT_EQ(skin.records, 1);
    EXPECT_EQ(skin.BackColorV1Begin, 1);
    EXPECT_EQ(skin.BackColorV2Begin, 3);
    EXPECT_FALSE(skin.BackColorV2End.has_value());
    EXPECT_FALSE(skin.FrameColor.has_value());
}

TEST(TitleBarSkin, EmptyMissingAndUnreadableFilesEndWithoutRecords) {
    test::TempFolder folder;
    bool opened = true;
    EXPECT_EQ(TitleBarSkin::read(folder.write(QStringLiteral("empty.tib"), ""), &opened).records,
              0);
    // An empty file counts as opened and just has no records; a missing file, a folder and an
    // oversized file report false, which is how a caller tells them apart.
    EXPECT_TRUE(opened);
    EXPECT_EQ(TitleBarSkin::read(folder.file(QStringLiteral("missing.tib")), &opened).records, 0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(TitleBarSkin::read(folder.path(), &opened).records, 0) << "a folder";
    EXPECT_FALSE(opened);
    // One byte over the limit. Its commas alone could be parsed, so zero records show that the
    // file was refused by its size.
    const QString big =
        folder.write(QStringLiteral("big.tib"), QByteArray(TitleBarSkin::kMaxFileBytes + 1, ','));
    EXPECT_EQ(TitleBarSkin::read(big, &opened).records, 0);
    EXPECT_FALSE(opened);
}

TEST(TitleBarSkin, CommasAndLineEndsOnlyStillEnd) {
    // Far more empty fields than a record has, then empty lines: the parser must still reach the
    // end. How many records this makes is left open, but none may set a value.
    const TitleBarSkin skin = TitleBarSkin::parse(QString(5000, u',') + QStringLiteral("\r\n\r\n"));
    EXPECT_GE(skin.records, 1);
    EXPECT_FALSE(skin.Style.has_value());
}

} // namespace
} // namespace korvane
