// Long animations of large frames play every frame, however many frames their files hold and
// however many of them a page has, with memory that grows with their files; a page of hostile
// files plays within a bound of the process's own memory.

#include "NumberedAnimation.h"
#include "RecordingPageTest.h"
#include "controls/pictures/AnimatedGif.h"
#include "support/PeakMemory.h"
#include "support/TinyGif.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <set>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int64_t kMiB = 1024 * 1024;
// What the page of hostile files may add to the process: the window's share of 64 MB and the page
// itself. The address sanitizer pads every allocation and keeps freed memory a while, so under
// it the bound only keeps the page from growing without end.
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(KORVANE_UNDER_ADDRESS_SANITIZER)
constexpr int64_t kHostilePageBytes = 240 * kMiB;
constexpr int64_t kTwoClipsBytes = 250 * kMiB;
#else
constexpr int64_t kHostilePageBytes = 88 * kMiB;
// The window's share, the two clips' surfaces and one clip's file of 38 MB read while it loads.
constexpr int64_t kTwoClipsBytes = 130 * kMiB;
#endif

// A clip of 250 whole frames of 600 x 450 pixels (67.5 MB of decoded pixels, more than the
// window's share), each with its number.
constexpr int kClipFrames = 250;
const NumberedAnimation kClip(600, 450, kClipFrames);

QString gifRecord(int index, int left) {
    return record({"gif", QString::number(index), "", QString::number(left), "0", "9000", "6750",
                   "16777215", "", "", "", "True", "anim", ""});
}

// The peak growth of the process while the measured case runs in a process of its own, so that
// memory earlier cases freed does not hide what the page takes.
int64_t measuredGrowth(const char* measuredCase) {
    const std::string name = std::string("LongAnimationsPageTest.") + measuredCase;
    const int64_t growth = PeakMemory::growthInFreshProcess(name.c_str());
    std::printf("%s: peak growth %lld MB\n", measuredCase, static_cast<long long>(growth / kMiB));
    EXPECT_GT(growth, 0);
    return growth;
}

class LongAnimationsPageTest : public RecordingPageTest {
  protected:
    LongAnimationsPageTest() : RecordingPageTest("Animations") {}
    // Opens the page of the two clips 1P1.gif and 1P2.gif and plays each round once and more.
    void playBoth();
};

// Two clips whose frames together hold twice the window's share both play every frame, one
// after the other and round again, each frame shown whole, with memory that grows with the
// window's share, not with their 135 MB of frames.
TEST_F(LongAnimationsPageTest, TwoLongClipsPlayEveryFrame) {
    EXPECT_LT(measuredGrowth("MeasuredTwoLongClips"), kTwoClipsBytes)
        << "both clips' frames held would take 135 MB";
}

TEST_F(LongAnimationsPageTest, MeasuredTwoLongClips) {
    if (!PeakMemory::measuring()) GTEST_SKIP() << "run by TwoLongClipsPlayEveryFrame";
    const QByteArray file = kClip.bytes();
    project.member(QStringLiteral("1P1.gif"), file);
    project.member(QStringLiteral("1P2.gif"), file);
    PeakMemory::report(PeakMemory::growthDuring([&] { playBoth(); }));
}

void LongAnimationsPageTest::playBoth() {
    open({gifRecord(1, 0), gifRecord(2, 9000)});
    for (int index : {1, 2}) {
        AnimatedGif* gif = window.gifs(index);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->GifTotalFrames(), kClipFrames) << "clip " << index;
    }
    for (int index : {1, 2}) {
        AnimatedGif* gif = window.gifs(index);
        // Its own timer is stopped and its ticks are run here, from the frame it has reached.
        gif->StopAnimate(false, false);
        const int start = gif->currentFrame();
        std::set<int> shown;
        for (int tick = 0; tick < kClipFrames + 2; ++tick) {
            gif->onAnimationTimer();
            const int expected = (start + tick) % kClipFrames;
            ASSERT_EQ(gif->currentFrame(), expected + 1) << "clip " << index;
            const int frame = kClip.frameShown(gif->grab().toImage());
            ASSERT_EQ(frame, expected) << "clip " << index << " tick " << tick;
            shown.insert(frame);
        }
        EXPECT_EQ(shown.size(), size_t(kClipFrames)) << "clip " << index;
    }
}

// A page of 40 hostile files of a few bytes (huge frames made of one pixel of data, thousands of
// frames, a screen of 65,535 pixels a side, thousands of huge frames off the screen), loaded and
// played, takes no more than a bound of the process's own memory, whatever its animations count.
TEST_F(LongAnimationsPageTest, HostileFilesStayWithinTheProcesssMemoryBound) {
    // The window's share of 64 MB and the page itself: frames held without taking them from the
    // share would pass it (103 MB when held frames are not charged).
    EXPECT_LT(measuredGrowth("MeasuredHostilePage"), kHostilePageBytes)
        << "the window's share is 64 MB, the files a few KB";
}

TEST_F(LongAnimationsPageTest, MeasuredHostilePage) {
    if (!PeakMemory::measuring())
        GTEST_SKIP() << "run by HostileFilesStayWithinTheProcesssMemoryBound";
    TinyGif wholeScreens(1000, 1000);
    for (int frame = 0; frame < 16; ++frame)
        wholeScreens.cutFrame(0, 0, 1000, 1000, TinyGif::Blue, 2);
    TinyGif thousands(300, 300);
    for (int frame = 0; frame < 4096; ++frame)
        thousands.cutFrame(0, 0, 300, 300, frame % 2 ? TinyGif::Green : TinyGif::White, 1);
    TinyGif hugeScreen(65535, 65535);
    for (int frame = 0; frame < 16; ++frame)
        hugeScreen.frame(frame * 4000, frame * 4000, 1, TinyGif::Blue, 2);
    TinyGif offTheScreen(64, 64);
    offTheScreen.cutFrame(0, 0, 64, 64, TinyGif::Green, 1);
    for (int frame = 1; frame < 4096; ++frame)
        offTheScreen.cutFrame(3000, 0, 2048, 2048, TinyGif::Blue, 1);
    const QByteArray files[] = {wholeScreens.bytes(), thousands.bytes(), hugeScreen.bytes(),
                                offTheScreen.bytes()};
    const int frames[] = {16, 4096, 0, 4096};
    constexpr int kAnimations = 40;
    QStringList records;
    for (int index = 1; index <= kAnimations; ++index) {
        project.member(QStringLiteral("1P%1.gif").arg(index), files[index % 4]);
        records << gifRecord(index, index * 15);
    }

    const int64_t growth = PeakMemory::growthDuring([&] {
        open(records);
        for (int index = 1; index <= kAnimations; ++index) {
            AnimatedGif* gif = window.gifs(index);
            ASSERT_NE(gif, nullptr);
            // The first of each kind plays whole; later ones may find the window's share taken.
            if (index <= 4) {
                EXPECT_EQ(gif->GifTotalFrames(), frames[index % 4]) << index;
            }
            const int ticks = index <= 4 ? gif->GifTotalFrames() + 1 : 40;
            for (int tick = 0; tick < ticks; ++tick)
                gif->onAnimationTimer();
        }
    });
    PeakMemory::report(growth);
    window.pageNumber.setText("2");
}

} // namespace
