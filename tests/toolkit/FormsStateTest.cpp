/*
 * Checks the state that forms keep without drawing it: stored properties, text fields with a
 * change handler, and timers. The handlers are plain callbacks that count or record, so a test
 * sees at once whether a write raised one. No event loop runs; the timer's handler is triggered
 * directly through fire().
 */
#include "toolkit/HiddenField.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/TextBox.h"
#include "toolkit/Timer.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(PropertyBag, DefaultsAreNotStoredAndKeysIgnoreCase) {
    PropertyBag bag;
    // The third argument is the default; a value equal to it is left out of the bag.
    bag.WriteProperty("BackColor", 255, 0);
    bag.WriteProperty("Caption", "Label1", "Label1");
    EXPECT_TRUE(bag.contains("backcolor"));
    EXPECT_FALSE(bag.contains("Caption"));
    EXPECT_EQ(bag.ReadProperty("BACKCOLOR", 0).toInt(), 255);
    // The default given when writing is not remembered, so the reader's own default comes back
    // instead of "Label1".
    EXPECT_EQ(bag.ReadProperty("Caption", "Default").toString(), "Default");
    EXPECT_FALSE(bag.ReadProperty("Missing").isValid());

    // Writing the default again brings the key back to its default.
    bag.WriteProperty("backColor", 0, 0);
    EXPECT_EQ(bag.count(), 0);
    EXPECT_EQ(bag.ReadProperty("BackColor", 7).toInt(), 7);
}

TEST(HiddenField, OnlyAChangeRunsTheHandlerBeforeTheWriteReturns) {
    HiddenField page;
    QStringList seen;
    // The handler reads the field itself, which proves that the new text is already in place when
    // it runs.
    page.setChangeHandler([&] { seen << page.Text(); });
    page.setText("1");
    EXPECT_EQ(seen, QStringList{"1"});
    page.setText("1");
    EXPECT_EQ(seen.size(), 1);
    page.setText("2");
    page.setText("");
    EXPECT_EQ(seen, (QStringList{"1", "2", ""}));
}

TEST(HiddenField, TextBoxTextIsAHiddenField) {
    TextBox box;
    int changes = 0;
    box.setChangeHandler([&] { ++changes; });
    box.setText("abc");
    box.setText("abc");
    EXPECT_EQ(changes, 1);
    // A write by name, in any case, must raise the change just as setText does.
    EXPECT_TRUE(box.letProperty("text", "xyz"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.Text(), "xyz");
}

TEST(Timer, IntervalZeroStopsAndHandlersRunWhenFired) {
    Timer timer;
    int runs = 0;
    timer.setHandler([&] { ++runs; });
    EXPECT_FALSE(timer.isRunning());
    EXPECT_TRUE(timer.setInterval(400));
    EXPECT_TRUE(timer.isRunning());
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isRunning());
    timer.setEnabled(true);
    // The timer is enabled again here, so it is the zero interval alone that stops it.
    EXPECT_TRUE(timer.setInterval(0));
    EXPECT_FALSE(timer.isRunning());
    // Intervals run from 0 to 65535; a refused one leaves the current interval untouched.
    EXPECT_FALSE(timer.setInterval(-1));
    EXPECT_FALSE(timer.setInterval(65536));
    EXPECT_EQ(timer.Interval(), 0);
    // Firing by hand runs the handler even though the timer is stopped.
    timer.fire();
    EXPECT_EQ(runs, 1);
}

// An interval shorter than the timer resolution of 1/64 s counts that resolution, rounded up to
// whole milliseconds; longer ones count themselves. Interval reads what was set.
TEST(Timer, ShortIntervalsCountTheTimerResolution) {
    const struct {
        int interval;
        int counted;
    } cases[] = {{1, 16}, {3, 16}, {15, 16}, {16, 16}, {17, 17}, {40, 40}, {65535, 65535}};
    // 1/64 s is 15.625 ms, which rounds up to 16, so 15 counts as 16 while 17 stays 17.
    for (const auto& c : cases) {
        Timer timer;
        ASSERT_TRUE(timer.setInterval(c.interval));
        EXPECT_TRUE(timer.isRunning());
        EXPECT_EQ(timer.tickInterval(), c.counted) << c.interval << " ms";
        EXPECT_EQ(timer.Interval(), c.interval);
    }
}

} // namespace
} // namespace korvane
