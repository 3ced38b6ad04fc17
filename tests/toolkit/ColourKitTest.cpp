/*
 * Checks colour arithmetic against tables of exact results, worked channel by channel. Colours are
 * packed with red in the lowest byte and blue in the third, so 0x0000FF is red. The operations
 * round differently: some drop the fraction, others take halves to the even number, and the
 * expected values pin each choice. Results that leave a channel's range are held at 0 or 255, and
 * system colours are translated before any arithmetic.
 */
#include "toolkit/ColourKit.h"
#include "toolkit/OleColor.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

// A channel moves by its distance to white times amount / 255, and the fraction is dropped: 128 +
// 127 * 170 / 255 = 212.67 gives 0xD4. A negative amount darkens by that same distance: 128 - 127
// * 20 / 255 = 118.04 gives 0x76. That is why the 0xFF channel of 0x10FF05 does not darken at all.
TEST(ColourKit, LightenMovesEveryChannelTowardsWhite) {
    struct Case {
        int32_t colour;
        int32_t amount;
        int32_t expected;
    };
    const Case cases[] = {
        {0x808080, 170, 0xD4D4D4},
        {0x808080, 180, 0xD9D9D9},
        {0x808080, 70, 0xA2A2A2},
        {0x808080, -20, 0x767676},
        {0xC0C0C0, 170, 0xEAEAEA},
        {0xC0FFFF, 170, 0xEAFFFF},
        {0x404040, 130, 0xA1A1A1},
        {0x404040, 70, 0x747474},
        {0x000000, 30, 0x1E1E1E},
        {0x000000, 150, 0x969696},
        {0x123456, 0, 0x123456},
        {0x123456, 255, 0xFFFFFF},
        {0x123456, 300, 0xFFFFFF},
        // Channels darkened below 0 stay black instead of spilling into the next channel.
        {0x10FF05, -20, 0x00FF00},
        {0x404040, -255, 0x000000},
        // No amount overflows.
        {0x808080, std::numeric_limits<int32_t>::max(), 0xFFFFFF},
        {0x808080, std::numeric_limits<int32_t>::min(), 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourKit::lighten(c.colour, c.amount), c.expected)
            << std::hex << c.colour << " " << std::dec << c.amount;
}

// The expected values come from translate() itself, so the test does not depend on which colour
// the button face has. A plain colour passes through unchanged.
TEST(ColourKit, LightenTranslatesSystemColoursFirst) {
    const int32_t face = ColourKit::translate(ColourKit::kButtonFace);
    EXPECT_EQ(face, OleColor::toRgb(ColourKit::kButtonFace));
    EXPECT_EQ(ColourKit::lighten(ColourKit::kButtonFace, 170), ColourKit::lighten(face, 170));
    EXPECT_EQ(ColourKit::translate(0x123456), 0x123456);
}

TEST(ColourKit, AdjustAddsAFixedWholeNumberPerAmount) {
    struct Case {
        float amount;
        int added;
    };
    // The number added is amount * 255 to the nearest whole number: 0.26 gives 66.3, so 66, and
    // 0.3 gives 76.5, so 77. Negative amounts mirror this, so -0.3 takes away 77.
    const Case cases[] = {
        {0.02f, 5},   {0.03f, 8},    {0.05f, 13},   {0.1f, 26},    {0.25f, 64},   {0.26f, 66},
        {0.3f, 77},   {-0.01f, -3},  {-0.1f, -26},  {-0.15f, -38}, {-0.16f, -41}, {-0.23f, -59},
        {-0.3f, -77}, {-0.35f, -89}, {-0.36f, -92}, {-0.4f, -102}, {0.0f, 0},     {-0.33f, -84},
    };
    for (const Case& c : cases) {
        // From 128 the table reaches 26 to 205, so no entry is hidden by the clamp.
        const int expected = 128 + c.added;
        EXPECT_EQ(ColourKit::adjust(0x808080, c.amount),
                  ColourKit::rgb(expected, expected, expected))
            << c.amount;
    }
    // 240 + 26 = 266 is held at 255, and below, 16 - 26 = -10 is held at 0.
    EXPECT_EQ(ColourKit::adjust(0xF0F0F0, 0.1f), 0xFFFFFF);
    EXPECT_EQ(ColourKit::adjust(0x101010, -0.1f), 0x000000);
    EXPECT_EQ(ColourKit::adjust(0x00FF00, 0.1f), 0x1AFF1A);
}

// Each channel is the mean of the two: 127.5 goes up to 128, 2.5 down to 2 and 1.5 up to 2.
TEST(ColourKit, MixRoundsHalvesToEven) {
    EXPECT_EQ(ColourKit::mix(0xFFFFFF, 0x000000), 0x808080);
    EXPECT_EQ(ColourKit::mix(0x030303, 0x020202), 0x020202);
    EXPECT_EQ(ColourKit::mix(0x010101, 0x020202), 0x020202);
    EXPECT_EQ(ColourKit::mix(0x0000FF, 0xFF0000), 0x800080);
}

// The part of the difference is truncated, not the finished channel: half of 255 is 127, so black
// to red reaches 0x7F while white to black falls to 255 - 127 = 0x80.
TEST(ColourKit, BlendTruncatesAndClampsThePercentage) {
    struct Case {
        int32_t first;
        int32_t second;
        int percentage;
        int32_t expected;
    };
    const Case cases[] = {
        {0x000000, 0x0000FF, 50, 0x00007F},  {0x000000, 0x0000FF, 0, 0x000000},
        {0x000000, 0x0000FF, 100, 0x0000FF}, {0x000000, 0x0000FF, 150, 0x0000FF},
        {0x000000, 0x0000FF, -5, 0x000000},  {0xFFFFFF, 0x000000, 50, 0x808080},
        {0x102030, 0x302010, 25, 0x182028},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourKit::blend(c.first, c.second, c.percentage), c.expected) << c.percentage;
    EXPECT_EQ(ColourKit::clampPercentage(150), 100);
    EXPECT_EQ(ColourKit::clampPercentage(-5), 0);
    const int32_t face = ColourKit::translate(ColourKit::kButtonFace);
    // Even at 0 percent, where the first colour comes back unmixed, a system colour comes back
    // translated.
    EXPECT_EQ(ColourKit::blend(ColourKit::kButtonFace, 0, 0), face);
}

// Rounding applies to the finished channel, not to the offset: rounding 9.5 to 10 first would give
// 245 instead of 246. With 0 steps there is no quotient, and the start colour comes back.
TEST(ColourKit, BandStepRoundsTheExactQuotientHalvesToEven) {
    auto rgb = [](int r, int g, int b) { return ColourKit::rgb(r, g, b); };
    struct Case {
        int32_t start;
        int32_t end;
        int step;
        int steps;
        int32_t expected;
    };
    const Case cases[] = {
        // 255 - 19 * 10 / 20 = 245.5 rounds to 246; 255 - 25 * 10 / 20 = 242.5 rounds to 242.
        {rgb(255, 255, 255), rgb(236, 235, 230), 10, 20, rgb(246, 245, 242)},
        {rgb(255, 255, 255), rgb(236, 235, 230), 18, 20, rgb(238, 237, 232)},
        {rgb(188, 212, 246), rgb(137, 173, 228), 3, 23, rgb(181, 207, 244)},
        {rgb(10, 20, 30), rgb(40, 50, 60), 0, 3, rgb(10, 20, 30)},
        {rgb(10, 20, 30), rgb(40, 50, 60), 3, 3, rgb(40, 50, 60)},
        // Past the end of the band the colour goes on, held within 0 to 255.
        {rgb(0, 200, 250), rgb(100, 250, 255), 30, 10, rgb(255, 255, 255)},
        {rgb(10, 20, 30), rgb(40, 50, 60), 5, 0, rgb(10, 20, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourKit::bandStep(c.start, c.end, c.step, c.steps), c.expected)
            << c.step << "/" << c.steps;
}

// The sum is divided by 3 and truncated, without weights: pure red gives 255 / 3 = 85, which is
// 0x55.
TEST(ColourKit, GreyAveragesTheChannels) {
    EXPECT_EQ(ColourKit::grey(0x0000FF), 0x555555);
    EXPECT_EQ(ColourKit::grey(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(ColourKit::grey(0x020203), 0x020202); // (3 + 2 + 2) / 3
}

TEST(ColourKit, ChannelsSplitAndPack) {
    EXPECT_EQ(ColourKit::red(0x123456), 0x56);
    EXPECT_EQ(ColourKit::green(0x123456), 0x34);
    EXPECT_EQ(ColourKit::blue(0x123456), 0x12);
    EXPECT_EQ(ColourKit::rgb(0x56, 0x34, 0x12), 0x123456);
    // Each channel is clamped before packing, so -4 becomes 0 and 300 becomes 255 without spilling
    // into its neighbour.
    EXPECT_EQ(ColourKit::rgb(-4, 300, 7), 0x07FF00);
    // A pixel has red and blue swapped against the packed colour, with an opaque alpha of 0xFF on
    // top.
    EXPECT_EQ(ColourKit::toPixel(0x123456), 0xFF563412u);
}

TEST(ColourKit, GradientRowsDivideTruncating) {
    EXPECT_TRUE(ColourKit::gradientRows(0, 0xFFFFFF, 0).empty());
    // Rows are spaced by rows - 1 so that the last one is the end colour. A single row would
    // divide by 0, so it takes the truncated midpoint, 127.
    EXPECT_EQ(ColourKit::gradientRows(0x000000, 0xFFFFFF, 1), std::vector<int32_t>{0x7F7F7F});
    EXPECT_EQ(ColourKit::gradientRows(0x000000, 0x0000FF, 4),
              (std::vector<int32_t>{0x000000, 0x000055, 0x0000AA, 0x0000FF}));
    // Falling channels truncate towards zero as well: 255 - 255 * 1 / 2 = 128.
    EXPECT_EQ(ColourKit::gradientRows(0xFF0000, 0x000000, 3),
              (std::vector<int32_t>{0xFF0000, 0x800000, 0x000000}));
    EXPECT_EQ(ColourKit::gradientRows(0x0000FF, 0x000000, 3),
              (std::vector<int32_t>{0x0000FF, 0x000080, 0x000000}));
}

TEST(ColourKit, GradientStepsRoundHalvesToEven) {
    const auto red = ColourKit::gradientSteps(0x000000, 0x0000FF, 10);
    ASSERT_TRUE(red);
    EXPECT_FLOAT_EQ(red->stepRed(), 25.5f);
    struct Case {
        int line;
        int red;
    };
    const Case cases[] = {{0, 0}, {1, 26}, {2, 51}, {3, 76}, {5, 128}, {10, 255}, {11, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(red->colourAt(c.line), c.red) << c.line;

    // A 21-pixel thumb: column 0 is the start exactly, column 20 one step short of the end.
    const auto thumb = ColourKit::gradientSteps(0xD4D4D4, 0x808080, 21);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->colourAt(0), 0xD4D4D4);
    EXPECT_EQ(thumb->colourAt(21), 0x808080);
    EXPECT_EQ(thumb->colourAt(20), 0x848484); // 212 - 20 * 4 = 132
    // A count of zero or less gives an empty result, so callers must test it before asking for a
    // colour.
    EXPECT_FALSE(ColourKit::gradientSteps(0, 0xFFFFFF, 0));
    EXPECT_FALSE(ColourKit::gradientSteps(0, 0xFFFFFF, -3));
    // System colours are real colours at the ends.
    const auto face = ColourKit::gradientSteps(ColourKit::kButtonFace, 0, 4);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->colourAt(0), ColourKit::translate(ColourKit::kButtonFace));
}

} // namespace
} // namespace korvane
