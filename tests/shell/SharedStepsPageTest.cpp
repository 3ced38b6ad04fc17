// The moving controls of a page step on the one clock of the step timers: an animation and a
// moving text whose paces meet share those wake-ups, and each keeps its own pace.

#include "RecordingPageTest.h"
#include "support/TinyGif.h"
#include "toolkit/SteppedStepTimerClock.h"

#include <QString>
#include <QStringList>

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

class SharedStepsPageTest : public RecordingPageTest {
  protected:
    SharedStepsPageTest() : RecordingPageTest("Moving") {
        project.member("1P1.gif", animation(8, 4));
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
