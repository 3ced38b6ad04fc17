// Long animations of large frames play every frame, however many frames their files hold and
// however many of them a page has, with memory that grows with their files; a page of hostile
// files plays within a bound of the process's own memory.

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
constexpr int64_t kHostilePageBytes = 160 * kMiB;
#else
constexpr int64_t kHostilePageBytes = 88 * kMiB;
#endif

// A clip of 250 whole frames of 600 x 450 pixels (67.5 MB of decoded pixels, more than the
// window's share), each with its number in base four in the first five pixels of its top row
// and a pattern that moves with it elsewhere.
constexpr int kClipWidth = 600, kClipHeight = 450, kClipFrames = 250;
constexpr QRgb kColours[] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF}; // TinyGif's palette

int clipColour(int frame, int x, int y) {
    if (y == 0 && x < 5) return (frame >> (2 * x)) & 3;
    return (x / 16 + y / 16 + frame) % 4;
}

QByteArray clip() {
    TinyGif gif(kClipWidth, kClipHeight);
    gif.loopForever();
    for (int frame = 0; frame < kClipFrames; ++frame)
        gif.frame(0, 0, kClipWidth, kClipHeight, 1, 4,
                  [frame](int x, int y) { return clipColour(frame, x, y); });
    return gif.bytes();
}

// The number of the frame that a picture of the control shows, read from its top row; -1 when
// the picture is no frame of the clip (the body is checked at a few places too).
int frameShown(const QImage& shot) {
    if (shot.width() < kClipWidth || shot.height() < kClipHeight) return -1;
    auto digit = [&](int x, int y) {
        for (int i = 0; i < 4; ++i)
            if (shot.pixel(x, y) == kColours[i]) return i;
        return -1;
    };
    int frame = 0;
    for (int x = 0; x < 5; ++x) {
        const int d = digit(x, 0);
        if (d < 0) return -1;
        frame |= d << (2 * x);
    }
    for (const QPoint at : {QPoint(300, 200), QPoint(599, 449), QPoint(17, 1), QPoint(450, 33)})
        if (digit(at.x(), at.y()) != clipColour(frame, at.x(), at.y())) return -1;
    return frame;
}

QString gifRecord(int index, int left) {
    return record({"gif", QString::number(index), "", QString::number(left), "0", "9000", "6750",
                   "16777215", "", "", "", "True", "anim", ""});
}

class LongAnimationsPageTest : public RecordingPageTest {
  protected:
    LongAnimationsPageTest() : RecordingPageTest("Animations") {}
    // Opens the page of the two clips 1P1.gif and 1P2.gif and plays each round once and more.
    void playBoth();
};

// Two clips whose frames together hold twice the window's share both play every frame, one
// after the other and round again, each frame shown whole, with memory that grows with their
// files (38 MB each) and the window's share, not with their 135 MB of frames.
TEST_F(LongAnimationsPageTest, TwoLongClipsPlayEveryFrame) {
    const QByteArray file = clip();
    project.member(QStringLiteral("1P1.gif"), file);
    project.member(QStringLiteral("1P2.gif"), file);
    const int64_t growth = PeakMemory::growthDuring([&] { playBoth(); });
    std::printf("two clips: peak growth %lld MB\n", static_cast<long long>(growth / kMiB));
    EXPECT_GT(growth, 0);
    EXPECT_LT(growth, 250 * kMiB);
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
            const int frame = frameShown(gif->grab().toImage());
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
    std::printf("hostile page: peak growth %lld MB\n", static_cast<long long>(growth / kMiB));
    EXPECT_GT(growth, 0);
    // The window's share of 64 MB and the page itself: frames held without taking them from the
    // share would pass it (103 MB when held frames are not charged).
    EXPECT_LT(growth, kHostilePageBytes) << "the window's share is 64 MB, the files a few KB";
    window.pageNumber.setText("2");
}

} // namespace
