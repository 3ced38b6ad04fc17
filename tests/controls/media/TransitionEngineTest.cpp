#include "controls/media/TransitionEngine.h"
#include "controls/media/RowStretch.h"
#include "core/ProgramRandom.h"
#include "core/TickClock.h"

#include "PlainStretch.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvane {
namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

QImage filled(int w, int h, QColor colour) {
    QImage image(w, h, kFormat);
    image.fill(colour);
    return image;
}

// Each row (or column) of the picture carries its index in one channel, so a frame tells which
// source line lies where.
QImage rowsCoded(int w, int h, bool green) {
    QImage image(w, h, kFormat);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixelColor(x, y, green ? QColor(0, 10 + y, 0) : QColor(10 + y, 0, 0));
        }
    }
    return image;
}

int countColumns(const QImage& image, QColor colour) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, 0) == colour ? 1 : 0;
    return n;
}

class TransitionEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.setStepDelay(0);
        ProgramRandom::restart();
    }
    TransitionEngine engine;
    std::vector<QImage> frames;
    QImage target;
    TransitionEngine::Refresh record() {
        return [this] { frames.push_back(target.copy()); };
    }
};

TEST_F(TransitionEngineTest, WipeUncoversOneStepAtATimeThenShowsTheNewPicture) {
    struct Case {
        int direction, step, w, h;
        std::vector<int> shown; // new columns or rows shown after each refresh
    };
    const Case cases[] = {{4, 20, 100, 4, {0, 20, 40, 60, 80}},
                          {8, 20, 100, 4, {0, 20, 40, 60, 80}},
                          {1, 5, 4, 12, {0, 5, 10}},
                          {2, 5, 4, 12, {0, 5, 10}}};
    for (const Case& c : cases) {
        frames.clear();
        target = filled(c.w, c.h, Qt::black);
        const QImage next = filled(c.w, c.h, Qt::white);
        engine.wipe(target, next, c.direction, c.step, record());
        ASSERT_EQ(frames.size(), c.shown.size()) << "direction " << c.direction;
        for (size_t i = 0; i < frames.size(); ++i) {
            const QImage& f = frames[i];
            const bool across = c.direction >= 4;
            int n = 0;
            const int length = across ? c.w : c.h;
            for (int k = 0; k < length; ++k) {
                n += f.pixelColor(across ? k : 0, across ? 0 : k) == QColor(Qt::white) ? 1 : 0;
            }
            EXPECT_EQ(n, c.shown[i]) << "direction " << c.direction << " frame " << i;
        }
        // The side the wipe starts from.
        if (c.direction == 8) EXPECT_EQ(frames[1].pixelColor(99, 0), QColor(Qt::white));
        if (c.direction == 2) EXPECT_EQ(frames[1].pixelColor(0, 11), QColor(Qt::white));
        EXPECT_EQ(target, next);
        EXPECT_TRUE(engine.isIdle());
    }
}

TEST_F(TransitionEngineTest, BandsFromTwoEdgesStopAtTheRoundedHalf) {
    // Height 5: half 2, steps s = 0 and 1. Height 7: half 4 (3.5 rounds to even).
    const std::pair<int, size_t> cases[] = {{5, 2}, {7, 4}};
    for (const auto& [h, steps] : cases) {
        frames.clear();
        target = filled(3, h, Qt::black);
        engine.wipeFromEdges(target, filled(3, h, Qt::white), 1, 1, record());
        ASSERT_EQ(frames.size(), steps) << h;
        EXPECT_EQ(frames[1].pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(frames[1].pixelColor(0, h - 1), QColor(Qt::white));
        EXPECT_EQ(frames[1].pixelColor(0, 1), QColor(Qt::black));
    }
    frames.clear();
    target = filled(9, 2, Qt::black);
    engine.wipeFromEdges(target, filled(9, 2, Qt::white), 2, 2, record());
    ASSERT_EQ(frames.size(), 2u); // half of 9 is 4 (4.5 rounds to even): s = 0, 2
    EXPECT_EQ(countColumns(frames[1], Qt::white), 4);
}

TEST_F(TransitionEngineTest, SplitSlideRunsBothPhasesOverTheExampleOffsets) {
    // h = 10, step 3: phase 1 draws y = 0 and 3, phase 2 y = 6, 3 and 0.
    const QImage old = rowsCoded(2, 10, false);
    const QImage next = rowsCoded(2, 10, true);
    target = filled(2, 10, Qt::black);
    engine.splitSlide(target, old, next, 1, 3, record());
    ASSERT_EQ(frames.size(), 5u);
    // Phase 1, y = 3: old rows 3.. at the top, new rows from h - 2y = 4 at the bottom.
    EXPECT_EQ(frames[1].pixelColor(0, 0), QColor(13, 0, 0));
    EXPECT_EQ(frames[1].pixelColor(0, 7), QColor(0, 14, 0));
    // Phase 2, y = 6: old rows 6.. above y, new from its top below.
    EXPECT_EQ(frames[2].pixelColor(0, 0), QColor(16, 0, 0));
    EXPECT_EQ(frames[2].pixelColor(0, 6), QColor(0, 10, 0));
    // y = 0: the new picture everywhere.
    EXPECT_EQ(frames[4], next);
    EXPECT_EQ(target, next);
}

TEST_F(TransitionEngineTest, RandomLinesDrawEveryLineOnceInARepeatableOrder) {
    auto run = [&] {
        frames.clear();
        target = filled(40, 2, Qt::black);
        engine.randomLines(target, filled(40, 2, Qt::white), 1, 0, record());
        std::vector<int> order;
        QImage before = filled(40, 2, Qt::black);
        for (const QImage& f : frames) {
            int changed = -1;
            for (int x = 0; x < 40; ++x) {
                if (f.pixelColor(x, 0) != before.pixelColor(x, 0)) changed = x;
            }
            order.push_back(changed);
            before = f;
        }
        return order;
    };
    ProgramRandom::restart();
    const std::vector<int> first = run();
    ASSERT_EQ(first.size(), 41u); // n + 1 lines, a refresh after each
    EXPECT_EQ(countColumns(frames.back(), Qt::white), 40);
    ProgramRandom::restart();
    EXPECT_EQ(run(), first);
}

TEST_F(TransitionEngineTest, StretchPushGrowsTheNewPictureFromTheLeft) {
    target = filled(100, 4, Qt::black);
    const QImage old = filled(100, 4, Qt::red);
    const QImage next = filled(100, 4, Qt::white);
    target = old;
    engine.stretchPush(target, old, next, 1, 45, 0, 2, record());
    ASSERT_EQ(frames.size(), 3u); // strips of 0, 45 and 90
    EXPECT_EQ(countColumns(frames[1], Qt::white), 45);
    EXPECT_EQ(frames[1].pixelColor(60, 0), QColor(Qt::red)); // style 2 leaves the old in place
    EXPECT_EQ(countColumns(frames[2], Qt::white), 90);
    frames.clear();
    target = old;
    engine.stretchPush(target, old, next, 2, 50, 0, 3, record());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].pixelColor(99, 0), QColor(Qt::white));
    EXPECT_EQ(frames[1].pixelColor(10, 0), QColor(Qt::red));
}

// The page transition "sp" frame by frame, on every processor path: the new page squeezed into
// the first p columns exactly as the plain stretch draws it, the old page untouched beyond.
TEST_F(TransitionEngineTest, StretchPushFramesAreThePlainStretchOverTheOldPicture) {
    const QImage old = test::randomPremultiplied(203, 3, 1);
    const QImage next = test::randomPremultiplied(203, 3, 2);
    test::onEveryStretchPath([&] {
        frames.clear();
        target = old;
        engine.stretchPush(target, old, next, 1, 45, 0, 2, record());
        ASSERT_EQ(frames.size(), 5u); // strips of 0, 45, 90, 135 and 180
        for (size_t k = 0; k < frames.size(); ++k) {
            QImage expected = old.copy();
            test::plainStretch(expected, 0, int(k) * 45, next, 203);
            EXPECT_EQ(frames[k], expected) << "frame " << k << ", path " << int(RowStretch::path());
        }
        EXPECT_EQ(target, next);
    });
}

TEST_F(TransitionEngineTest, NestedCallsDrawNothingAndAFailureNeverLocksTheEngine) {
    target = filled(10, 10, Qt::black);
    QImage other = filled(10, 10, Qt::black);
    engine.wipe(target, filled(10, 10, Qt::white), 4, 5,
                [&] { engine.wipe(other, filled(10, 10, Qt::green), 4, 1, {}); });
    EXPECT_EQ(other, filled(10, 10, Qt::black));

    EXPECT_THROW(engine.wipe(target, filled(10, 10, Qt::red), 4, 5,
                             [] { throw std::runtime_error("target gone"); }),
                 std::runtime_error);
    EXPECT_TRUE(engine.isIdle());
    engine.wipe(target, filled(10, 10, Qt::blue), 4, 5, {});
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(TransitionEngineTest, NeverRunsTheEventLoopWhileItDraws) {
    // A second navigation waiting in the queue must not run inside a page build's transition.
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    bool ranDuring = false;
    target = filled(40, 4, Qt::black);
    engine.setStepDelay(1);
    engine.wipe(target, filled(40, 4, Qt::white), 4, 8, [&] { ranDuring = ranDuring || ran; });
    EXPECT_FALSE(ranDuring);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(TransitionEngineTest, EmptyTargetsAndBadStepsFinish) {
    target = QImage();
    engine.wipe(target, filled(4, 4, Qt::white), 4, 8, {});
    EXPECT_EQ(target.size(), QSize(4, 4));
    target = filled(6, 6, Qt::black);
    engine.wipe(target, filled(6, 6, Qt::white), 4, 0, {});
    engine.wipe(target, filled(6, 6, Qt::white), 3, 2, {});
    engine.randomLines(target, filled(6, 6, Qt::white), 2, -4, {});
    engine.stretchPush(target, target, filled(6, 6, Qt::white), 7, -1, -1, 1, {});
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white));
}

// A tick count that advances only when the engine waits for it, in the system's jumps of 15
// and 16 ms, and counts how often it was read and waited for.
class SteppedTickClock : public TickClock {
  public:
    explicit SteppedTickClock(uint32_t start) : m_count(start) {}
    uint32_t now() override {
        ++reads;
        return m_count;
    }
    void waitForAdvance() override {
        ++advances;
        m_count += (advances % 2) != 0 ? 15 : 16;
    }
    uint32_t count() const { return m_count; }
    int reads = 0;
    int advances = 0;

  private:
    uint32_t m_count;
};

TEST_F(TransitionEngineTest, AStepDelayOfOneDrawsOneStepPerAdvanceOfTheTickCount) {
    // Across the counter's wrap as well as away from it.
    for (const uint32_t start : {1000u, 0xFFFFFFF0u}) {
        SteppedTickClock clock(start);
        engine.setTickClock(clock);
        engine.setStepDelay(1);
        engine.setLastStepTick(start);
        target = filled(100, 1, Qt::black);
        std::vector<uint32_t> stepTicks;
        engine.wipe(target, filled(100, 1, Qt::white), 4, 20,
                    [&] { stepTicks.push_back(clock.count()); });
        ASSERT_EQ(stepTicks.size(), 5u);
        // Every step, the first included, waits for exactly one advance; the finish after the
        // last step waits for one more.
        EXPECT_EQ(clock.advances, 6);
        for (size_t i = 1; i < stepTicks.size(); ++i) {
            const uint32_t jump = stepTicks[i] - stepTicks[i - 1];
            EXPECT_TRUE(jump == 15 || jump == 16) << jump;
        }
        // The count is read a couple of times a step, never spun on.
        EXPECT_LE(clock.reads, 3 * 6);
    }
}

TEST_F(TransitionEngineTest, LongerDelaysWaitForEnoughAdvancesAndZeroWaitsForNone) {
    struct Case {
        int32_t delay;
        int advancesPerStep;
    };
    // The count jumps by 15 and 16 in turn: 15 is one jump, 31 two, 40 three.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{15, 1}, Case{31, 2}, Case{40, 3}}) {
        SteppedTickClock clock(500);
        engine.setTickClock(clock);
        engine.setStepDelay(c.delay);
        engine.setLastStepTick(500);
        target = filled(40, 1, Qt::black);
        engine.wipe(target, filled(40, 1, Qt::white), 4, 10, {});
        // Four drawn steps and the finish each wait.
        EXPECT_EQ(clock.advances, 5 * c.advancesPerStep) << "delay " << c.delay;
    }
}

} // namespace
} // namespace korvane
