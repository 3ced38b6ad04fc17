/*
 * Checks the gallery's scroll bar, first the placing of its thumb and then its answers to the
 * mouse. The thumb tests call static functions with a height, a value and a maximum. The others
 * feed press(), move(), release() and onRepeatTick() by hand to a bar 200 high, and read the value
 * and the mode after each step, so arrow repeats need no waiting.
 */
#include "controls/presentation/GalleryScrollBar.h"

#include "toolkit/PropertyBag.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct ThumbCase {
    const char* name;
    int height;
    double max;
    double value;
    int top;
    int length;
};

class GalleryScrollBarThumb : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(GalleryScrollBarThumb, Places) {
    const ThumbCase& c = GetParam();
    EXPECT_EQ(GalleryScrollBar::thumbLength(c.height, c.max), c.length);
    EXPECT_EQ(GalleryScrollBar::thumbTop(c.height, c.value, c.max), c.top);
}

// The arrows take 24 pixels at each end, so a height of 200 leaves a track of 152. With a maximum
// of 2 the thumb is 152 / 2 = 76 long, and half of the remaining 76 puts it at 24 + 38 = 62. For
// large maxima the length stops at 30, leaving 122 to travel: the bottom is 24 + 122 = 146.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryScrollBarThumb,
    ::testing::Values(ThumbCase{"Top", 200, 10000, 0, 24, 30},
                      ThumbCase{"Bottom", 200, 10000, 10000, 146, 30},
                      ThumbCase{"Middle", 200, 10000, 5000, 85, 30},
                      ThumbCase{"LongThumbOfSmallMax", 200, 2, 1, 62, 76},
                      // A stored Max below 1 counts as 1 instead of dividing by nothing.
                      ThumbCase{"StoredMaxZero", 200, 0, 0, 24, 152},
                      ThumbCase{"StoredMaxNegative", 200, -5, 3, 24, 152}),
    [](const auto& info) { return std::string(info.param.name); });

class GalleryScrollBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bar.resize(GalleryScrollBar::kWidth, 200);
        bar.setMax(10000);
        // Hooked up last, so a change raised while the bar is prepared stays out of the count.
        bar.onChange = [this] { ++changes; };
    }
    GalleryScrollBar bar;
    int changes = 0;
};

TEST_F(GalleryScrollBarTest, ValueAndMaxStayInBoundsAndEverySetRaisesChange) {
    bar.setValue(-3);
    EXPECT_EQ(bar.Value(), 0);
    // The value is 0 already, yet setting it counts as a second change.
    bar.setValue(0);
    EXPECT_EQ(changes, 2);
    bar.setValue(20000);
    EXPECT_EQ(bar.Value(), 10000);
    // A maximum below 1 is raised to 1, and the value of 10000 is pulled down with it.
    bar.setMax(0.5);
    EXPECT_EQ(bar.Max(), 1);
    EXPECT_EQ(bar.Value(), 1);
}

TEST_F(GalleryScrollBarTest, AHeldArrowStepsAtOnceThenRepeatsFromTheTwentiethTick) {
    bar.press(8, 190, true);
    EXPECT_EQ(bar.mode(), GalleryScrollBar::Mode::DownPressed);
    EXPECT_EQ(bar.Value(), 50);
    // Nineteen ticks pass without a step, which keeps a short press from scrolling twice.
    for (int tick = 1; tick < 20; ++tick)
        bar.onRepeatTick();
    EXPECT_EQ(bar.Value(), 50);
    bar.onRepeatTick();
    EXPECT_EQ(bar.Value(), 100);
    bar.onRepeatTick();
    EXPECT_EQ(bar.Value(), 150);
    bar.release(8, 190, true);
    EXPECT_EQ(bar.mode(), GalleryScrollBar::Mode::DownHover);
    // The release leaves the repeat timer on; the next tick finds the arrow no longer held,
    // switches the timer off and takes no step.
    bar.onRepeatTick();
    EXPECT_FALSE(bar.repeatTimer().Enabled());
    EXPECT_EQ(bar.Value(), 150);
}

TEST_F(GalleryScrollBarTest, DraggingTheThumbCoversTheRange) {
    bar.press(8, 30, true); // grabbed 6 pixels below the thumb's top at 24
    EXPECT_EQ(bar.mode(), GalleryScrollBar::Mode::Dragging);
    // Keeping the grip 6 pixels below the thumb's top puts that top at 146, its lowest place,
    // which is the full value.
    bar.move(8, 146 + 6, true, true);
    EXPECT_EQ(bar.Value(), 10000);
    bar.move(8, -40, true, false);
    EXPECT_EQ(bar.Value(), 0);
    bar.release(8, -40, false);
    EXPECT_EQ(bar.mode(), GalleryScrollBar::Mode::Idle);
}

TEST_F(GalleryScrollBarTest, APressOnTheTrackDoesNothing) {
    // At value 0 the thumb covers 24 to 54 and the lower arrow begins at 176, so 150 is bare
    // track.
    bar.press(8, 150, true);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.mode(), GalleryScrollBar::Mode::Idle);
}

TEST(GalleryScrollBarProperties, StoredValuesAreTakenAsTheyAre) {
    GalleryScrollBar bar;
    bar.resize(GalleryScrollBar::kWidth, 100);
    PropertyBag bag;
    bag.WriteProperty("Max", 0.0, 1.0);
    bag.WriteProperty("Value", 0.0, 1.0);
    bar.readProperties(bag);
    // setMax() would have made this 1. Reading properties skips that rule, so drawing has to cope
    // with a maximum of 0.
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_FALSE(bar.grab().isNull());
}

} // namespace
} // namespace korvane
