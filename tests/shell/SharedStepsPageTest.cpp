// The moving controls of a page step on the one clock of the step timers: an animation and a
// moving text whose paces meet share those wake-ups, and each keeps its own pace: the text its
// grid, the animation each frame's delay.

#include "RecordingPageTest.h"
#include "support/TinyGif.h"
#include "toolkit/SteppedStepTimerClock.h"

#include <QString>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int64_t kMs = SteppedStepTimerClock::kMs;

// A looping animation of 2 x 1 pixels of `frames` frames, red and blue by turns, each held
// `hundredths` of a second (the looping extension before the first frame keeps that frame's own
// delay).
QByteArray animation(int frames, int hundredths) {
    TinyGif gif(2, 1);
    gif.loopForever();
    for (int frame = 0; frame < frames; ++frame)
        gif.frame(0, 0, 2, frame % 2 == 0 ? TinyGif::Red : TinyGif::Blue, hundredths);
    return gif.bytes();
}

// A looping animation of 2 x 1 pixels whose frames are held 30, 50, 20 and 70 ms.
constexpr int kDelaysMs[] = {30, 50, 20, 70};
QByteArray unevenAnimation() {
    TinyGif gif(2, 1);
    gif.loopForever();
    int frame = 0;
    for (const int delay : kDelaysMs)
        gif.frame(0, 0, 2, frame++ % 2 == 0 ? TinyGif::Red : TinyGif::Blue, delay / 10);
    return gif.bytes();
}

class SharedStepsPageTest : public RecordingPageTest {
  protected:
    SharedStepsPageTest() : RecordingPageTest("Moving") {
        project.member("1P1.gif", animation(8, 4));
        project.member("1P2.gif", unevenAnimation());
    }

    // The step timers run on this clock from before the page is built.
    SteppedStepTimerClock clock;
};

} // namespace

// A page with an animation of 40 ms frames and a text moving every 30 ms: the animation's first
// frame comes 10 ms after it loads (at 20 ms on the clock's 10 ms grid, the resolution being
// 15.625 ms), then one every 40 ms; the text steps every 30 ms; at 60 and 180 ms both move in one
// wake-up.
TEST_F(SharedStepsPageTest, AnAnimationAndAMovingTextShareTheirWakeUps) {
    open({record({"gif", "1", "", "300", "300", "300", "300", "16777215", "", "", "", "True",
                  "anim", ""}),
          record({"Scroll1", "1", "Moving text", "300", "1200", "600", "3000", "", "30", "tip",
                  "16777215", "0**qk**0", "255**qk**1", "10**qk**Arial**qk**0"})});
    AnimatedGif* gif = window.gifs(1);
    ScrollingText* text = window.scrollingTexts(1);
    ASSERT_NE(gif, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(gif->TimerStatus());
    ASSERT_EQ(text->Interval(), 30);

    // What moved at each wake-up: "G" the animation, "T" the text.
    QStringList moved;
    int32_t frame = gif->currentFrame();
    double left = text->textLeft();
    clock.woken = [&] {
        QString what;
        if (gif->currentFrame() != frame) what += u'G';
        if (text->textLeft() != left) what += u'T';
        moved << what;
        frame = gif->currentFrame();
        left = text->textLeft();
    };
    clock.advanceTo(240 * kMs);
    clock.woken = nullptr;
    EXPECT_EQ(moved, QStringList({"G", "T", "GT", "T", "G", "T", "G", "T", "GT", "T", "G", "T"}));
    EXPECT_EQ(gif->currentFrame(), 6);
}

// Every wake-up of the machine comes 2 ms late. A text moving every 10 ms steps at the timer
// resolution's 64 steps a second all the same, one step a wake-up, and the animation beside it,
// sharing those wake-ups, still holds each frame at least its own delay.
TEST_F(SharedStepsPageTest, LateWakeUpsKeepTheTextsPaceAndTheFramesDelays) {
    clock.lateness = 2 * kMs;
    open({record({"gif", "2", "", "300", "300", "300", "300", "16777215", "", "", "", "True",
                  "anim", ""}),
          record({"Scroll1", "1", "Moving text", "300", "1200", "600", "6000", "", "10", "tip",
                  "16777215", "0**qk**0", "255**qk**0", "10**qk**Arial**qk**0"})});
    AnimatedGif* gif = window.gifs(2);
    ScrollingText* text = window.scrollingTexts(1);
    ASSERT_NE(gif, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(gif->TimerStatus());

    // From the text's first step on, each wake-up moves it 30 twips right or leaves it (the area
    // is wide enough for it never to wrap); each frame is noted when it shows.
    double left = text->textLeft();
    int64_t first = -1;
    int steps = 0;
    int32_t frame = 0;
    int64_t shownAt = 0;
    int frames = 0;
    clock.woken = [&] {
        const double moved = text->textLeft() - left;
        left = text->textLeft();
        if (moved != 0 && first < 0) first = clock.now();
        if (first >= 0) {
            EXPECT_TRUE(moved == 0 || moved == 30) << moved << " twips at " << clock.now();
            steps += moved == 30;
        }
        if (gif->currentFrame() != frame) {
            if (frame > 0) {
                EXPECT_GE(clock.now() - shownAt, kDelaysMs[frame - 1] * kMs) << "frame " << frame;
            }
            frame = gif->currentFrame();
            shownAt = clock.now();
            ++frames;
        }
    };
    while (first < 0 && clock.now() < 100 * kMs)
        clock.advanceTo(clock.now() + kMs);
    ASSERT_GE(first, 0);
    steps = 0;
    clock.advanceTo(first + 2000 * kMs);
    clock.woken = nullptr;
    EXPECT_EQ(steps, 128);
    // Held its delay and at most a few milliseconds of a late or shared wake-up, a frame of
    // 42.5 ms on average shows more than 40 times in 2 s.
    EXPECT_GT(frames, 40);
}
