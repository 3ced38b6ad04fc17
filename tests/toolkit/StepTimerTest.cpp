#include "toolkit/StepTimer.h"

#include "SteppedStepTimerClock.h"
#include "support/MediaFixtures.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace korvane {
namespace {

using test::SteppedStepTimerClock;
constexpr int64_t kMs = SteppedStepTimerClock::kMs;
constexpr int64_t kUs = kMs / 1000;

// On the machine's clock, steps come through the event loop: a repeating timer's never before
// its grid point, an animation's frame (a single shot started again in its step) at least its
// interval after the one before.
TEST(StepTimerTest, StepsOnTheMachineClockComeNeverEarly) {
    using Clock = std::chrono::steady_clock;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    struct Noted {
        std::unique_ptr<StepTimer> timer;
        std::vector<Clock::time_point> times;
    } noted[2];
    const int intervals[2] = {30, 40};
    const bool restarts[2] = {false, true};
    const auto done = [&] { return noted[0].times.size() >= 8 && noted[1].times.size() >= 6; };
    for (int i = 0; i < 2; ++i) {
        noted[i].timer = std::make_unique<StepTimer>([&, i] {
            noted[i].times.push_back(Clock::now());
            if (done())
                loop.quit();
            else if (restarts[i])
                noted[i].timer->start();
        });
        noted[i].timer->setSingleShot(restarts[i]);
        noted[i].timer->setInterval(intervals[i]);
    }
    const Clock::time_point started = Clock::now();
    for (Noted& n : noted)
        n.timer->start();
    deadline.start(test::kEventWaitMs);
    loop.exec();
    ASSERT_TRUE(done());
    for (int i = 0; i < 2; ++i) {
        const std::chrono::milliseconds interval(intervals[i]);
        Clock::time_point before = started;
        for (size_t step = 0; step < noted[i].times.size(); ++step) {
            const Clock::time_point from = restarts[i] ? before : started + interval * int(step);
            EXPECT_GE(noted[i].times[step] - from, interval)
                << intervals[i] << " ms, step " << step + 1;
            before = noted[i].times[step];
        }
    }
}

struct PacedTimer {
    int interval;
    // An animation's frame: a single shot that starts itself again in its step.
    bool restarts;
    std::vector<int64_t> expected; // when each step runs, in microseconds
};

struct PaceCase {
    const char* name;
    std::vector<PacedTimer> timers;
    int64_t latenessUs = 0; // of every wake-up
    // The program is busy for `busyMs` inside step `busyStep` (from 1) of timer `busyTimer`, or,
    // with `betweenWakeUps`, after the wake-up that runs it, delaying the next wake-up.
    int busyTimer = -1;
    int busyStep = 0;
    int busyMs = 0;
    bool betweenWakeUps = false;
};

void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << c.name;
}

class StepTimerPaceTest : public ::testing::TestWithParam<PaceCase> {};

// A repeating timer's steps keep their grid: a late wake-up or a slow step delays one step, and
// a wake-up later than a pace runs one step and drops the grid points it missed. An animation's
// frame is held at least its interval after the wake-up that ran it, however late that wake-up
// or slow its step. Intervals under 1/64 s run at 1/64 s; timers whose paces meet share their
// wake-ups, and meet again after a slow step or late wake-ups. The clock's time is exact.
TEST_P(StepTimerPaceTest, StepsComeAtTheirPace) {
    const PaceCase& c = GetParam();
    SteppedStepTimerClock clock;
    clock.lateness = c.latenessUs * kUs;
    std::vector<std::unique_ptr<StepTimer>> timers;
    std::vector<std::vector<int64_t>> times(c.timers.size());
    for (size_t i = 0; i < c.timers.size(); ++i) {
        const PacedTimer& paced = c.timers[i];
        timers.push_back(std::make_unique<StepTimer>([&, i] {
            StepTimer& self = *timers[i];
            times[i].push_back(clock.now() / kUs);
            const int step = int(times[i].size());
            if (int(i) == c.busyTimer && step == c.busyStep) {
                if (c.betweenWakeUps)
                    clock.busyAfterWakeUp = c.busyMs * kMs;
                else
                    clock.pass(c.busyMs * kMs);
            }
            if (times[i].size() >= paced.expected.size())
                self.stop();
            else if (paced.restarts)
                self.start(paced.interval);
        }));
        timers[i]->setSingleShot(paced.restarts);
        timers[i]->setInterval(paced.interval);
    }
    for (auto& timer : timers)
        timer->start();
    clock.advanceTo(1000 * kMs);
    std::set<int64_t> moments;
    for (size_t i = 0; i < c.timers.size(); ++i) {
        EXPECT_EQ(times[i], c.timers[i].expected) << c.timers[i].interval << " ms timer";
        EXPECT_FALSE(timers[i]->isActive());
        moments.insert(times[i].begin(), times[i].end());
    }
    EXPECT_EQ(clock.wakeUps, int(moments.size())) << "one wake-up for the steps of each moment";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepTimerPaceTest,
    ::testing::Values(
        // Started at 0, a timer's first step is due on the 10 ms grid.
        PaceCase{"AFrameAfterALateWakeUpIsHeldItsDelay",
                 {{20, true, {20000, 40000, 170000, 190000, 210000}}},
                 0,
                 0,
                 2,
                 130,
                 true},
        PaceCase{"AFrameAfterASlowStepIsHeldItsDelay",
                 {{30, true, {30000, 60000, 135000, 165000}}},
                 0,
                 0,
                 2,
                 45},
        // The step after the slow one comes late; the one after it is back on the grid.
        PaceCase{"ARepeatingTimerKeepsItsGridAfterASlowStep",
                 {{30, false, {30000, 60000, 105000, 120000, 150000}}},
                 0,
                 0,
                 2,
                 45},
        // Busy from 60 to 130 ms: the wake-up for 90 ms comes at 130, runs one step and drops
        // the grid point of 120 ms.
        PaceCase{"AWakeUpLaterThanAPaceDropsTheGridPointsItMissed",
                 {{30, false, {30000, 60000, 130000, 150000, 180000}}},
                 0,
                 0,
                 2,
                 70,
                 true},
        // Every wake-up 2 ms late: the 1/64 s grid holds, 64 steps a second.
        PaceCase{"LateWakeUpsAddNoLatenessToTheGrid",
                 {{10, false, {22000, 37625, 53250, 68875, 84500}}},
                 2000},
        PaceCase{"ZeroAndShortIntervalsRunAtTheTimerResolution",
                 {{0, false, {20000, 35625, 51250, 66875}},
                  {1, true, {20000, 35625, 51250, 66875}},
                  {15, false, {20000, 35625, 51250, 66875}}}},
        PaceCase{"PacesThatMeetShareWakeUpsThatComeLate",
                 {{30, false, {30500, 60500, 90500, 120500, 150500}},
                  {40, false, {40500, 80500, 120500, 160500}}},
                 500},
        PaceCase{"PacesMeetAgainAfterASlowStep",
                 {{30, false, {30000, 60000, 125000, 150000, 180000, 210000, 240000}},
                  {40, false, {40000, 80000, 125000, 160000, 200000, 240000}}},
                 0,
                 1,
                 2,
                 45}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    bool singleShot;
    // What a timer's step does, given the step's number (from 1) and the other timer, which was
    // started with it.
    std::function<void(StepTimer& self, std::unique_ptr<StepTimer>& other, int step)> step;
    int steps; // of both timers together
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class StepTimerCaseTest : public ::testing::TestWithParam<StepCase> {};

// A step may stop, restart or destroy its own timer or another one due in the same wake-up: a
// destroyed or stopped timer steps no more, a restarted one goes on.
TEST_P(StepTimerCaseTest, AStepMayChangeTheTimers) {
    const StepCase& c = GetParam();
    SteppedStepTimerClock clock;
    std::unique_ptr<StepTimer> timers[2];
    int steps[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        timers[i] = std::make_unique<StepTimer>([&, i] {
            StepTimer& self = *timers[i];
            c.step(self, timers[1 - i], ++steps[i]);
        });
        timers[i]->setSingleShot(c.singleShot);
    }
    for (auto& timer : timers)
        timer->start(10);
    clock.advanceTo(1000 * kMs);
    for (const auto& timer : timers)
        EXPECT_FALSE(timer && timer->isActive());
    EXPECT_EQ(steps[0] + steps[1], c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepTimerCaseTest,
    ::testing::Values(StepCase{"SingleShotsStepOnce", true, [](StepTimer&, auto&, int) {}, 2},
                      StepCase{"TheFirstDestroysTheOther", true,
                               [](StepTimer&, auto& other, int) { other.reset(); }, 1},
                      StepCase{"TheFirstStopsTheOther", true,
                               [](StepTimer&, auto& other, int) {
                                   if (other) other->stop();
                               },
                               1},
                      // An animation's frame sets the time to the next one in its step.
                      StepCase{"ASingleShotStartsItselfAgain", true,
                               [](StepTimer& self, auto&, int step) {
                                   if (step < 3) self.start(5 * step);
                               },
                               6},
                      StepCase{"ARepeatingTimerChangesItsIntervalAndStopsItself", false,
                               [](StepTimer& self, auto&, int step) {
                                   if (step == 1) self.setInterval(5);
                                   if (step == 4) self.stop();
                               },
                               8}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvane
