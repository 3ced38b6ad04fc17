#include "toolkit/StepTimer.h"

#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Runs the event loop, without sleeping between its turns, until `done` holds after a step.
struct StepLoop {
    QEventLoop loop;
    QTimer deadline;
    // The context of the calls the steps post: its end drops those not yet run.
    QObject posts;
    StepLoop() {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    }
    bool run(const std::function<bool()>& done) {
        m_done = done;
        deadline.start(test::kEventWaitMs);
        loop.exec();
        return done();
    }
    void stepped() {
        if (m_done && m_done()) loop.quit();
    }

  private:
    std::function<bool()> m_done;
};

// The steps of a timer: when each ran and in which turn of the event loop.
struct Noted {
    Noted(int interval, StepLoop& loop, int& turn, bool& counting)
        : timer([this, &loop, &turn, &counting] {
              times.push_back(Clock::now());
              turns.push_back(turn);
              if (slowSteps.count(int(times.size())) != 0) QThread::msleep(45);
              // A posted event ends the turn's count: it runs once the wake-up's steps are done.
              if (!counting) {
                  counting = true;
                  QMetaObject::invokeMethod(
                      &loop.posts,
                      [&turn, &counting] {
                          ++turn;
                          counting = false;
                      },
                      Qt::QueuedConnection);
              }
              loop.stepped();
          }) {
        timer.setInterval(interval);
    }
    StepTimer timer;
    Clock::time_point started;
    std::vector<Clock::time_point> times;
    std::vector<int> turns;
    std::set<int> slowSteps; // steps (from 1) that keep the program busy for 45 ms
};

// Steps come at their intervals counted from the start, however late a wake-up is (never more
// than the 2 ms a wake-up shares early), and steps of two timers whose paces meet run in one
// wake-up, in one turn of the event loop.
TEST(StepTimerTest, StepsKeepTheirPaceAndThoseDueTogetherShareAWakeUp) {
    StepLoop loop;
    int turn = 0;
    bool counting = false;
    Noted thirty(30, loop, turn, counting), forty(40, loop, turn, counting);
    for (Noted* noted : {&thirty, &forty}) {
        noted->started = Clock::now();
        noted->timer.start();
    }
    // 25 steps of 30 ms: the paces meet every 120 ms, six times.
    ASSERT_TRUE(loop.run([&] { return thirty.times.size() >= 25 && forty.times.size() >= 18; }));
    for (Noted* noted : {&thirty, &forty}) {
        EXPECT_TRUE(noted->timer.isActive());
        for (size_t i = 0; i < noted->times.size(); ++i)
            EXPECT_GE(noted->times[i] - noted->started,
                      milliseconds(noted->timer.interval() * int(i + 1) - 2))
                << noted->timer.interval() << " ms, step " << i + 1;
    }
    int shared = 0;
    for (const int t : thirty.turns)
        for (const int f : forty.turns)
            shared += t == f;
    EXPECT_GE(shared, 3);
}

// Steps missed while the program was busy are skipped and the pace keeps its phase: two timers
// whose paces met go on meeting after slow steps that make one of them miss a step alone.
TEST(StepTimerTest, StepsMissedWhileBusyAreSkippedAndThePacesStillMeet) {
    StepLoop loop;
    int turn = 0;
    bool counting = false;
    Noted thirty(30, loop, turn, counting), forty(40, loop, turn, counting);
    // The 40 ms timer's second, fifth and eighth steps are slow: the 30 ms timer, due within
    // them, is then late by more than its interval.
    forty.slowSteps = {2, 5, 8};
    for (Noted* noted : {&thirty, &forty}) {
        noted->started = Clock::now();
        noted->timer.start();
    }
    ASSERT_TRUE(loop.run([&] { return forty.times.size() >= 30; }));
    // The turn of the last slow step; the paces meet every 120 ms after it, seven times or more.
    const int afterSlow = forty.turns[7];
    int shared = 0;
    for (const int t : thirty.turns)
        for (const int f : forty.turns)
            shared += t == f && t > afterSlow;
    EXPECT_GE(shared, 6);
}

struct StepCase {
    const char* name;
    bool singleShot;
    // What a timer's step does, given the step's number (from 1) and the other timer, which was
    // started with it.
    std::function<void(StepTimer& self, std::unique_ptr<StepTimer>& other, int step)> step;
    int steps; // of both timers together
};

class StepTimerCaseTest : public ::testing::TestWithParam<StepCase> {};

// A step may stop, restart or destroy its own timer or another one due in the same wake-up: a
// destroyed or stopped timer steps no more, a restarted one goes on.
TEST_P(StepTimerCaseTest, AStepMayChangeTheTimers) {
    const StepCase& c = GetParam();
    StepLoop loop;
    std::unique_ptr<StepTimer> timers[2];
    int steps[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        timers[i] = std::make_unique<StepTimer>([&, i] {
            StepTimer& self = *timers[i];
            c.step(self, timers[1 - i], ++steps[i]);
            loop.stepped();
        });
        timers[i]->setSingleShot(c.singleShot);
    }
    for (auto& timer : timers)
        timer->start(10);
    const auto settled = [&] {
        for (const auto& timer : timers)
            if (timer && timer->isActive()) return false;
        return steps[0] + steps[1] >= c.steps;
    };
    ASSERT_TRUE(loop.run(settled));
    // Later steps of another timer let any step that should not come run.
    StepTimer later([&] { loop.stepped(); });
    later.setSingleShot(true);
    later.start(50);
    ASSERT_TRUE(loop.run([&] { return !later.isActive(); }));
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
