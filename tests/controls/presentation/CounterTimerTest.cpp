/*
 * Checks a timer that counts seconds up to a target, without waiting in real time. The fixture
 * hands the timer a clock that reads the member now; runUntil() moves that clock on and calls
 * onTick() itself while the interval is above zero. Setting a positive text as target starts the
 * timer, and onTimer then lets the fixture compare the count with it and reset both.
 */
#include "controls/presentation/CounterTimer.h"

#include "toolkit/PropertyBag.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A timer on a fake clock with the host's rule: when the count equals the target (as texts),
// reset both to "0", stop, and note the firing time.
class CounterTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        timer.setClock([this] { return now; });
        timer.onTimer = [this] {
            if (timer.Caption() != timer.Text()) return;
            timer.setCaption("0");
            timer.setText("0");
            // Once both texts are "0" they are equal again, so without this stop the next tick
            // would count as another firing.
            timer.setInterval(0);
            firedAt << now;
        };
    }
    // Ticks every 100 ms until the given time.
    void runUntil(int64_t end) {
        while (now < end) {
            // Time moves before the tick, so the timer sees the new time within the same step.
            now += CounterTimer::kTickMs;
            if (timer.Interval() > 0) timer.onTick();
        }
    }

    int64_t now = 5000;
    CounterTimer timer;
    QList<int64_t> firedAt;
};

TEST_F(CounterTimerTest, ATargetOfNFiresAfterNSecondsAndTheResetLeavesTheCountAtZero) {
    for (int target : {1, 3, 10}) {
        firedAt.clear();
        const int64_t start = now;
        timer.setText(QString::number(target));
        EXPECT_EQ(timer.Interval(), CounterTimer::kTickMs);
        // The extra second leaves room for a second firing, which the size check below would
        // catch.
        runUntil(start + target * 1000 + 1000);
        ASSERT_EQ(firedAt.size(), 1) << target;
        // Seen on the tick after the count reached the target.
        EXPECT_GE(firedAt[0] - start, target * 1000);
        EXPECT_LE(firedAt[0] - start, target * 1000 + 2 * CounterTimer::kTickMs);
        EXPECT_EQ(timer.Caption(), "0");
        EXPECT_EQ(timer.Interval(), 0);
    }
}

TEST_F(CounterTimerTest, TheCountGrowsOncePerSecondAtShortTicks) {
    timer.onTimer = nullptr;
    timer.setText("100");
    // 2500 ms hold two whole seconds, so the count is 2 however many ticks fell in between. No
    // handler is set, so nothing resets it.
    runUntil(now + 2500);
    EXPECT_EQ(timer.Caption(), "2");
}

TEST_F(CounterTimerTest, TargetRuleStartsOnlyOnAChangeToAPositiveNumber) {
    timer.setText("0");
    EXPECT_EQ(timer.Interval(), 0);
    timer.setText("-2");
    EXPECT_EQ(timer.Interval(), 0);
    timer.setInterval(250);
    timer.setText("4");
    EXPECT_EQ(timer.Interval(), CounterTimer::kTickMs);
    // An interval of 250 shows whether the target rule ran: setting "4" again is no change and
    // leaves it alone.
    timer.setInterval(250);
    timer.setText("4");
    EXPECT_EQ(timer.Interval(), 250);
}

TEST(CounterTimerProperties, TheStoredIntervalWinsOverTheTarget) {
    CounterTimer timer;
    PropertyBag bag;
    bag.WriteProperty("Text", "5");
    bag.WriteProperty("Interval", 1000);
    timer.readProperties(bag);
    // The text "5" by itself would have started the timer at kTickMs.
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_TRUE(timer.letProperty("Caption", "2"));
    EXPECT_EQ(timer.getProperty("Caption")->toString(), "2");
    EXPECT_FALSE(timer.letProperty("Interval", 70000));
}

} // namespace
} // namespace korvane
