#include "controls/pictures/AnimatedGif.h"
#include "controls/pictures/GifAnimation.h"
#include "controls/pictures/GifMemoryBudget.h"
#include "core/MappedFile.h"

#include "GifMaker.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::GifFrameSpec;
using test::makeGif;

constexpr int64_t kMiB = 1024 * 1024;

// A file of a few hundred bytes that once took 192 MB: a 2,000 x 1,500 screen and sixteen
// one-pixel frames spread over it, with every disposal.
QByteArray onePixelFrames() {
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 16; ++i)
        frames.push_back(
            {QRect((i * 397) % 2000, (i * 211) % 1500, 1, 1), {uint8_t(i % 3)}, i % 4, 10});
    return makeGif(2000, 1500, frames, 0);
}

// A file of a few kilobytes whose frames are as large as their screen: each frame's data ends
// after its first pixel, and the rest of the frame takes index 0.
QByteArray wholeScreenFrames(QSize screen, int count) {
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({QRect(QPoint(0, 0), screen), {uint8_t(1 + i % 2)}, 1, 10});
    return makeGif(screen.width(), screen.height(), frames, 0);
}

// Twelve opaque frames of 500 x 400 in four colours, each its own stripes: a file of a few
// megabytes.
QByteArray twelveStripedFrames() {
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 12; ++i)
        frames.push_back(test::patternFrame(
            {0, 0, 500, 400}, [i](int x, int y) { return (x / 9 + y / 7 + i) % 4; }, 1));
    return makeGif(500, 400, frames, 0);
}

// What an animation holds grows with its frames' own pixels and the part of the screen they
// cover, not with frames times the screen.
TEST(GifMemoryTest, AnAnimationHoldsItsFramesOwnPixelsNotWholeScreens) {
    GifAnimation animation;
    ASSERT_TRUE(animation.decode(onePixelFrames()));
    ASSERT_EQ(animation.frames().size(), 16u);
    ASSERT_EQ(animation.screenSize(), QSize(2000, 1500));
    EXPECT_LT(animation.heldBytes(), kMiB) << "whole screens were 16 x 12,000,000 bytes";

    // Frames as large as the screen hold a byte a pixel each and one screen to compose on.
    const QSize screen(300, 200);
    ASSERT_TRUE(animation.decode(wholeScreenFrames(screen, 20)));
    ASSERT_EQ(animation.frames().size(), 20u);
    const int64_t screenPixels = int64_t(screen.width()) * screen.height();
    EXPECT_LT(animation.heldBytes(), 20 * screenPixels + 2 * 4 * screenPixels);
    EXPECT_GE(animation.heldBytes(), 20 * screenPixels + 4 * screenPixels);
}

// Frames past an animation's share are decoded again from the file when they are shown: every
// frame plays, as it would with all of them held, and the file's bytes are kept for them. A
// second animation on the same budget finds a share of its own.
TEST(GifMemoryTest, FramesPastTheShareAreDecodedWhenShown) {
    const QByteArray bytes = twelveStripedFrames();
    GifAnimation whole;
    ASSERT_TRUE(whole.decode(bytes));
    ASSERT_EQ(whole.heldFrames(), 12u);
    EXPECT_EQ(whole.keptFileBytes(), 0) << "nothing to decode again";

    auto budget = std::make_shared<GifMemoryBudget>(4 * kMiB);
    GifAnimation first, second;
    ASSERT_TRUE(first.decode(bytes, budget));
    ASSERT_TRUE(second.decode(bytes, budget));
    for (GifAnimation* animation : {&first, &second}) {
        ASSERT_EQ(animation->frames().size(), 12u);
        EXPECT_GT(animation->heldFrames(), 0u);
        EXPECT_LT(animation->heldFrames(), 12u);
        EXPECT_EQ(animation->keptFileBytes(), bytes.size());
    }
    EXPECT_LT(second.heldFrames(), first.heldFrames()) << "the first took half of what was free";
    EXPECT_EQ(budget->held(), first.heldBytes() + second.heldBytes());
    EXPECT_LE(budget->held(), budget->limit());
    for (size_t round = 0; round < 2; ++round)
        for (size_t frame = 0; frame < 12; ++frame) {
            whole.showFrame(frame);
            first.showFrame(frame);
            second.showFrame(frame);
            ASSERT_TRUE(first.shownScreen() == whole.shownScreen()) << frame;
            ASSERT_TRUE(second.shownScreen() == whole.shownScreen()) << frame;
            EXPECT_EQ(first.frames()[frame].changed, whole.frames()[frame].changed) << frame;
            EXPECT_EQ(first.frames()[frame].opaque, whole.frames()[frame].opaque) << frame;
        }
    first = GifAnimation();
    second = GifAnimation();
    for (const auto kind : {GifMemoryBudget::Memory, GifMemoryBudget::HeldFrames,
                            GifMemoryBudget::FileBytes, GifMemoryBudget::LoadPixels})
        EXPECT_EQ(budget->held(kind), 0) << "a replaced animation gives back what it held";
}

// Frames off the screen are never shown and never decoded: a small file of thousands of large
// frames off the screen keeps every frame as a record of a few bytes.
TEST(GifMemoryTest, FramesOffTheScreenAreNeverDecoded) {
    std::vector<GifFrameSpec> frames(4096, GifFrameSpec{QRect(3000, 0, 2048, 2048), {1}, 1, 10});
    frames.front() = GifFrameSpec{QRect(0, 0, 1, 1), {2}, 1, 10};
    const QByteArray bytes = makeGif(64, 64, frames, 0);
    EXPECT_LT(bytes.size(), 200 * 1024);
    auto budget = std::make_shared<GifMemoryBudget>(16 * kMiB);
    GifAnimation animation;
    ASSERT_TRUE(animation.decode(bytes, budget));
    EXPECT_EQ(animation.frames().size(), 4096u);
    EXPECT_LT(animation.heldBytes(), kMiB);
    EXPECT_EQ(budget->held(GifMemoryBudget::LoadPixels), 1) << "only the frame on the screen";
    EXPECT_EQ(budget->held(), animation.heldBytes());
}

class GifPageTest : public ::testing::Test {
  protected:
    QString file(const QByteArray& bytes) {
        return folder.write(QString("p%1.gif").arg(++n), bytes);
    }
    // Loads `count` animations of one file on the page, as a page's records load them.
    std::vector<AnimatedGif*> load(const QString& path, int count) {
        std::vector<AnimatedGif*> gifs;
        for (int i = 0; i < count; ++i) {
            auto* gif = new AnimatedGif(&page);
            gif->Move(float(i % 8) * 1500, float(i / 8) * 1500, 1500, 1500);
            gif->LoadFile(path, false);
            gifs.push_back(gif);
        }
        return gifs;
    }
    static int64_t held(const std::vector<AnimatedGif*>& gifs) {
        int64_t total = 0;
        for (const AnimatedGif* gif : gifs)
            total += gif->heldBytes();
        return total;
    }
    static void unload(std::vector<AnimatedGif*>& gifs) {
        for (AnimatedGif* gif : gifs)
            gif->unloadControl();
        gifs.clear();
    }

    test::TempFolder folder;
    int n = 0;
    QWidget page;
};

// The animations of a page share one budget: many large ones together hold no more than it,
// the first ones play whole, and what unloaded animations held is free at once for the next
// page, before they are destroyed.
TEST_F(GifPageTest, APageOfManyAnimationsStaysWithinItsBudget) {
    const std::shared_ptr<GifMemoryBudget> budget = GifMemoryBudget::ofWindow(page);
    std::vector<AnimatedGif*> gifs = load(file(onePixelFrames()), 40);
    for (const AnimatedGif* gif : gifs) {
        EXPECT_EQ(gif->GifTotalFrames(), 16);
        EXPECT_TRUE(gif->TimerStatus());
    }
    EXPECT_LT(held(gifs), 40 * kMiB);
    EXPECT_EQ(budget->held(), held(gifs));
    unload(gifs);
    EXPECT_EQ(budget->held(), 0);

    const QString large = file(wholeScreenFrames({1000, 1000}, 16)); // 20 MB an animation
    gifs = load(large, 40);
    EXPECT_LE(held(gifs), GifMemoryBudget::kWindowBytes);
    EXPECT_EQ(budget->held(), held(gifs));
    EXPECT_EQ(gifs.front()->GifTotalFrames(), 16);
    EXPECT_EQ(gifs[1]->GifTotalFrames(), 16) << "the first left a share for the next";
    EXPECT_EQ(gifs.back()->GifTotalFrames(), 0) << "nothing was left for the last";
    unload(gifs);
    EXPECT_EQ(budget->held(), 0);
    gifs = load(large, 1);
    EXPECT_EQ(gifs.front()->GifTotalFrames(), 16);
}

// The frames of a large file that are decoded again when they are shown read their bytes from
// the file again: the page's animations copy none of it, so the frames play whole however many
// bytes such files hold together. A file changed under a playing animation decodes as far as
// its bytes go.
TEST_F(GifPageTest, ALargeFileIsReadAgainWhenItsFramesAreShown) {
    const QByteArray bytes = twelveStripedFrames();
    ASSERT_GT(bytes.size(), MappedFile::kReadUpTo);
    const std::shared_ptr<GifMemoryBudget> budget = GifMemoryBudget::ofWindow(page);
    budget->setLimit(GifMemoryBudget::HeldFrames, 0);
    budget->setLimit(GifMemoryBudget::FileBytes, 0);
    const QString path = file(bytes);
    std::vector<AnimatedGif*> gifs = load(path, 3);
    for (const AnimatedGif* gif : gifs)
        EXPECT_EQ(gif->GifTotalFrames(), 12) << "no frame is held and no copy of the file kept";
    EXPECT_EQ(budget->held(GifMemoryBudget::FileBytes), 0);

    GifAnimation whole;
    ASSERT_TRUE(whole.decode(bytes));
    for (size_t frame = 0; frame < 12; ++frame) {
        gifs.front()->NextFrame();
        whole.showFrame(frame);
        ASSERT_TRUE(gifs.front()->grab().toImage().convertToFormat(QImage::Format_ARGB32) ==
                    whole.shownScreen().convertToFormat(QImage::Format_ARGB32))
            << frame;
    }
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite) && cut.resize(bytes.size() / 2));
    for (int tick = 0; tick < 24; ++tick)
        gifs.front()->NextFrame();
    EXPECT_EQ(gifs.front()->GifTotalFrames(), 12);
    unload(gifs);
}

} // namespace
} // namespace korvane
