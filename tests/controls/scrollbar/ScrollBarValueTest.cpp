/*
 * Exercises the scroll bar's property setters and its loading from a bag: which values are stored,
 * which are clamped, replaced or refused, how often Change is raised and when a message box
 * appears. CountedBar supplies the event counts, and RecordingServices collects the boxes while a
 * ScopedServices is alive. The bars built 315 by 1945 have a thumb travel from 315 to 1315, which
 * the expected thumb positions rest on.
 */
#include "ScrollBarFixture.h"

#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

using test::CountedBar;
using test::RecordingServices;
using test::ScopedServices;

TEST(ScrollBarValue, ValueLetClampsAndAlwaysRaisesChange) {
    struct Case {
        int32_t value;
        int32_t stored;
    };
    const Case cases[] = {{5, 5}, {-5, 0}, {99, 10}, {0, 0}, {10, 10}};
    // A new bar per case starts the count at zero, so one Change is expected even where the stored
    // value stays 0.
    for (const Case& c : cases) {
        CountedBar bar(test::verticalBag(), 315, 1945);
        bar->setValue(c.value);
        EXPECT_EQ(bar->Value(), c.stored) << c.value;
        EXPECT_EQ(bar.changes, 1) << c.value;
    }
    CountedBar bar(test::verticalBag(), 315, 1945);
    bar->setValue(0);
    bar->setValue(0);
    EXPECT_EQ(bar.changes, 2);
}

TEST(ScrollBarValue, RangeLetsPullTheValueIn) {
    RecordingServices services;
    ScopedServices scope(services);
    CountedBar bar(test::verticalBag(), 315, 1945);
    bar->setValue(5);
    bar.changes = 0;

    bar->setMinValue(7); // above the value: pulls it up
    EXPECT_EQ(bar->Value(), 7);
    bar->setMaxValue(8);
    bar->setMaxValue(20); // leaves the value
    EXPECT_EQ(bar->Value(), 7);
    bar->setMaxValue(6); // not above the minimum: nothing at all
    EXPECT_EQ(bar->MaxValue(), 20);
    bar->setMaxValue(7);
    EXPECT_EQ(bar->MaxValue(), 20);
    // The setMinValue and the two accepted setMaxValue calls raised one Change each; the refused 6
    // and 7 raised none.
    EXPECT_EQ(bar.changes, 3);
    bar->setMaxValue(7 + 1);
    bar->setValue(8);
    bar->setMaxValue(7 + 1);
    // Three more: narrowing the maximum to 8, setting the value, and setting the maximum to the 8
    // it already had. An unchanged property still raises Change.
    EXPECT_EQ(bar.changes, 6);
    EXPECT_TRUE(services.boxes.empty());
}

TEST(ScrollBarValue, TooWideRangesAreRefusedWithAMessage) {
    RecordingServices services;
    ScopedServices scope(services);
    CountedBar bar(test::verticalBag(), 315, 1945);
    // The maximum is 10, so this width would be 2,147,483,658, past the limit of 2,147,483,647.
    // The minimum of -1 is accepted and makes the largest maximum exceed the limit by exactly one.
    bar->setMinValue(std::numeric_limits<int32_t>::min());
    bar->setMinValue(-1);
    bar->setMaxValue(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(bar->MinValue(), -1);
    EXPECT_EQ(bar->MaxValue(), 10);
    ASSERT_EQ(services.boxes.size(), 2u);
    const QString text = "Invalid property value. Difference between Min and Max values cannot "
                         "exceed ";
    // The two setters write the limit differently: with separators for MinValue, without for
    // MaxValue.
    EXPECT_EQ(services.boxes[0].prompt, text + "2,147,483,647");
    EXPECT_EQ(services.boxes[1].prompt, text + "2147483647");
    EXPECT_EQ(services.boxes[0].style, MsgBox::Critical);
    EXPECT_EQ(services.boxes[0].title, "Error");
    EXPECT_EQ(bar.changes, 1); // the accepted MinValue only
}

TEST(ScrollBarValue, StepsOutsideOneTo32767BecomeOneWithAMessage) {
    struct Case {
        int32_t step;
        int32_t stored;
        bool message;
    };
    const Case cases[] = {{0, 1, true},          {-1, 1, true}, {32768, 1, true},
                          {32767, 32767, false}, {1, 1, false}, {5, 5, false}};
    for (const Case& c : cases) {
        RecordingServices services;
        ScopedServices scope(services);
        ScrollBar bar;
        bar.setSmallChange(c.step);
        bar.setLargeChange(c.step);
        EXPECT_EQ(bar.SmallChange(), c.stored) << c.step;
        EXPECT_EQ(bar.LargeChange(), c.stored) << c.step;
        // Both setters run per case, so a bad step gives two boxes, one from each.
        ASSERT_EQ(services.boxes.size(), c.message ? 2u : 0u) << c.step;
        if (c.message) {
            EXPECT_EQ(services.boxes[0].prompt, "Invalid property value");
            EXPECT_EQ(services.boxes[0].title, "Error");
        }
    }
}

TEST(ScrollBarValue, ScrollIntervalLimit) {
    struct Case {
        int16_t interval;
        int16_t stored;
    };
    // Just the upper end is limited: above 10000 the interval falls back to 100, while zero and
    // negative values are stored as they are.
    const Case cases[] = {{10000, 10000}, {10001, 100}, {32767, 100}, {0, 0}, {-5, -5}};
    for (const Case& c : cases) {
        ScrollBar bar;
        bar.setScrollInterval(c.interval);
        EXPECT_EQ(bar.ScrollInterval(), c.stored) << c.interval;
        // The let leaves the running repeat interval alone.
        EXPECT_EQ(bar.repeatTimer(ScrollBar::ArrowUp).Interval(), 100);
    }
    PropertyBag bag;
    bag.WriteProperty("ScrollInterval", 40, 100);
    ScrollBar stored;
    // Loading from a bag, unlike the setter, does pass the interval on to all four repeat timers.
    stored.readProperties(bag);
    for (int arrow = 0; arrow < 4; ++arrow)
        EXPECT_EQ(stored.repeatTimer(ScrollBar::Arrow(arrow)).Interval(), 40);
}

TEST(ScrollBarValue, AnEmptyRangeNeitherDividesNorLeavesTheTravel) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    // The range is now 10 to 10. The value is pulled up from 0, yet the thumb stays at the start
    // of its travel because there is no span to place it in.
    bar->setMinValue(10); // MinValue may reach MaxValue
    EXPECT_EQ(bar->Value(), 10);
    EXPECT_FLOAT_EQ(bar->thumb().top(), 315);
    bar->setMinValue(20); // and pass it
    bar->setValue(15);
    // With the minimum 20 above the maximum 10, the minimum wins for any value set.
    EXPECT_EQ(bar->Value(), 20);
    EXPECT_FLOAT_EQ(bar->thumb().top(), 315);
    EXPECT_EQ(bar.changes, 3);
}

TEST(ScrollBarValue, ABagRangeAtOrAboveItsMaximumAndAValueOutsideAreMended) {
    struct Case {
        int32_t minimum, maximum, value;
        int32_t expected;
        float top;
    };
    const Case cases[] = {
        {0, 10, 50, 10, 1315},                    // clamped on load, thumb at the end of its travel
        {0, 10, -4, 0, 315},   {5, 5, 9, 5, 315}, // no span: the travel's start
        {8, 3, 4, 8, 315},     {0, 10, 5, 5, 815},
    };
    for (const Case& c : cases) {
        PropertyBag bag = test::verticalBag();
        // The bag takes the values without the setters' checks, so the bar has to mend them while
        // loading. For 5 in 0 to 10 the thumb lands at 315 + 1000 * 5 / 10 = 815.
        bag.WriteProperty("MinValue", c.minimum, 0);
        bag.WriteProperty("MaxValue", c.maximum, 10);
        bag.WriteProperty("Value", c.value, 0);
        CountedBar bar(bag, 315, 1945);
        EXPECT_EQ(bar->Value(), c.expected) << c.value;
        EXPECT_FLOAT_EQ(bar->thumb().top(), c.top) << c.value;
        // A drag on such a bar gives values in the range.
        bar->onThumbPressed(10, 0);
        bar->onThumbMoved(10, 400, true);
        // The bounds are ordered first because a case may have its minimum above its maximum, as 8
        // and 3 do.
        EXPECT_GE(bar->Value(), std::min(c.minimum, c.maximum));
        EXPECT_LE(bar->Value(), std::max(c.minimum, c.maximum));
        bar->onThumbReleased(true);
    }
}

} // namespace
} // namespace korvane
