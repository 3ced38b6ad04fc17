#include "controls/pictures/AnimatedGif.h"
#include "controls/pictures/GifAnimation.h"

#include "GifMaker.h"
#include "support/MediaFixtures.h"
#include "support/PeakMemory.h"

#include <QBackingStore>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::GifFrameSpec;
using test::makeGif;

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kNone = 0;

std::vector<uint8_t> filled(int count, uint8_t index) {
    return std::vector<uint8_t>(count, index);
}

// The screen the animation shows at a frame (0-based).
QImage screenAt(GifAnimation& animation, size_t frame) {
    animation.showFrame(frame);
    return animation.shownScreen();
}

// Three frames on a 4 x 4 screen: red everywhere (kept), a blue square at (2, 2) whose corner
// pixel is transparent (cleared afterwards), one green pixel at (0, 0). The file begins with a
// looping extension (0: forever), so every frame keeps its own delay and disposal.
QByteArray threeFrames(int loopCount = 0) {
    return makeGif(4, 4,
                   {{QRect(0, 0, 4, 4), filled(16, 0), 1, 5},
                    {QRect(2, 2, 2, 2), {1, 1, 1, 3}, 2, 0, 3},
                    {QRect(0, 0, 1, 1), {2}, 0, 7000}},
                   loopCount);
}

struct FrameCase {
    const char* name;
    int frame;
    int delayMs;
    int disposal;
    QPoint point;
    QRgb colour;
};

class GifFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(GifFrameTest, ComposesEachFrameOverTheDisposalOfTheOneBefore) {
    GifAnimation animation;
    ASSERT_TRUE(animation.decode(threeFrames()));
    ASSERT_EQ(animation.frames().size(), 3u);
    const FrameCase& c = GetParam();
    const auto& frame = animation.frames()[size_t(c.frame)];
    EXPECT_EQ(frame.delayMs, c.delayMs);
    EXPECT_EQ(frame.disposal, c.disposal);
    EXPECT_EQ(screenAt(animation, size_t(c.frame)).pixel(c.point), c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GifFrameTest,
    ::testing::Values(FrameCase{"FirstKeepsItsOwnDelay", 0, 50, 1, {3, 3}, kRed},
                      FrameCase{"SecondOverFirst", 1, 1, 2, {2, 2}, kBlue},
                      FrameCase{"SecondTransparentShowsFirst", 1, 1, 2, {3, 3}, kRed},
                      FrameCase{"ThirdAfterClearedSquare", 2, 65535, 0, {2, 2}, kNone},
                      FrameCase{"ThirdOwnPixel", 2, 65535, 0, {0, 0}, kGreen},
                      FrameCase{"ThirdKeepsTheRest", 2, 65535, 0, {1, 1}, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GifAnimationTest, RestorePreviousAndLoopCount) {
    GifAnimation animation;
    ASSERT_TRUE(animation.decode(makeGif(2, 1,
                                         {{QRect(0, 0, 2, 1), {0, 0}, 0, 1},
                                          {QRect(0, 0, 1, 1), {1}, 3, 1},
                                          {QRect(1, 0, 1, 1), {2}, 0, 1}},
                                         3)));
    EXPECT_EQ(animation.loopCount(), 3);
    EXPECT_EQ(screenAt(animation, 1).pixel(0, 0), kBlue);
    const QImage third = screenAt(animation, 2);
    EXPECT_EQ(third.pixel(0, 0), kRed); // blue was restored away
    EXPECT_EQ(third.pixel(1, 0), kGreen);
}

// Four frames on a 6 x 2 screen: red, a blue column at x 2, the same again, a green pixel at
// (4, 1) whose neighbour is transparent; the animation plays round, so the first frame follows
// the last.
QByteArray walkingFrames() {
    return makeGif(6, 2,
                   {{QRect(0, 0, 6, 2), filled(12, 0), 1},
                    {QRect(2, 0, 1, 2), {1, 1}, 1},
                    {QRect(2, 0, 1, 2), {1, 1}, 1},
                    {QRect(4, 1, 2, 1), {2, 3}, 1, 10, 3}},
                   0);
}

TEST(GifAnimationTest, EachFrameKnowsWhatItChangesAndWhetherItIsOpaque) {
    GifAnimation animation;
    ASSERT_TRUE(animation.decode(walkingFrames()));
    ASSERT_EQ(animation.frames().size(), 4u);
    EXPECT_EQ(animation.frames()[0].changed, QRect(2, 0, 3, 2)) << "after the last frame";
    EXPECT_EQ(animation.frames()[1].changed, QRect(2, 0, 1, 2));
    EXPECT_TRUE(animation.frames()[2].changed.isEmpty()) << "the same as the frame before";
    EXPECT_EQ(animation.frames()[3].changed, QRect(4, 1, 1, 1));
    for (const auto& frame : animation.frames())
        EXPECT_TRUE(frame.opaque);
    // A frame that leaves a transparent pixel is not opaque; one whose transparent pixels show
    // the opaque frame under them is.
    ASSERT_TRUE(animation.decode(threeFrames()));
    EXPECT_TRUE(animation.frames()[0].opaque);
    EXPECT_TRUE(animation.frames()[1].opaque);
    EXPECT_FALSE(animation.frames()[2].opaque);
}

TEST(GifAnimationTest, AHundredThousandFramesStopAtTheFrameLimitWithinMemory) {
    std::vector<GifFrameSpec> frames(100000, GifFrameSpec{QRect(1, 1, 1, 1), {1}, 1, 1});
    const QByteArray bytes = makeGif(640, 480, frames);
    GifAnimation animation;
    bool decoded = false;
    const int64_t grown =
        test::PeakMemory::growthDuring([&] { decoded = animation.decode(bytes); });
    ASSERT_TRUE(decoded);
    EXPECT_LE(animation.frames().size(), size_t(GifAnimation::kMaxFrames));
    EXPECT_EQ(screenAt(animation, animation.frames().size() - 1).pixel(1, 1), kBlue);
    ASSERT_GE(grown, 0) << "the peak memory could not be read";
    EXPECT_LT(grown, test::PeakMemory::kGiB);
}

TEST(GifAnimationTest, AFirstFrameRightAfterTheHeaderShowsForTenMsAndIsKept) {
    // Without the looping extension the first frame follows the header directly: stored pages
    // play it for 10 ms, and the next frame is drawn over it whatever its own disposal says.
    GifAnimation animation;
    ASSERT_TRUE(animation.decode(threeFrames(-1)));
    ASSERT_EQ(animation.frames().size(), 3u);
    EXPECT_EQ(animation.frames()[0].delayMs, 10);
    EXPECT_EQ(animation.frames()[0].disposal, 0);
    EXPECT_EQ(animation.frames()[1].delayMs, 1) << "later frames keep their own delays";
    // A comment before the first frame's control block leaves that frame its own delay.
    QByteArray commented = threeFrames(-1);
    commented.insert(13 + 4 * 3, QByteArray::fromHex("21fe02686900"));
    ASSERT_TRUE(animation.decode(commented));
    EXPECT_EQ(animation.frames()[0].delayMs, 50);
    EXPECT_EQ(animation.frames()[0].disposal, 1);
}

TEST(GifAnimationTest, HostileFilesGiveNoFramesOrOnlyTheGoodOnes) {
    const QByteArray good = threeFrames();
    GifAnimation animation;
    EXPECT_FALSE(animation.decode(QByteArray("GIF89a")));
    EXPECT_FALSE(animation.decode(QByteArray(500, '\0')));
    QByteArray huge = good;
    huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF); // 65535 x 65535 screen
    EXPECT_FALSE(animation.decode(huge));
    for (int cut = 13; cut < good.size(); cut += 3)
        animation.decode(good.left(cut));
    QByteArray wild = good;
    for (int i = 30; i < wild.size(); i += 7)
        wild[i] = char(wild[i] ^ 0x5A);
    animation.decode(wild);
    // Data that ends inside the last frame keeps the frames before it.
    EXPECT_TRUE(animation.decode(good.left(good.size() - 6)));
    EXPECT_GE(animation.frames().size(), 2u);
}

class AnimatedGifTest : public ::testing::Test {
  protected:
    QString file(const QByteArray& bytes) {
        const QString path = dir.filePath(QString("a%1.gif").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Counts the paint events of a widget.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    };
    // Shows the page and waits until its window is on the screen and the control has been
    // painted there.
    void showPage(AnimatedGif& gif, PaintCount& count) {
        gif.installEventFilter(&count);
        page.show();
        ASSERT_TRUE(test::waitUntil([&] {
            return count.paints > 0 && page.windowHandle() != nullptr &&
                   page.windowHandle()->isExposed();
        }));
    }

    QTemporaryDir dir;
    int n = 0;
    QWidget page;
};

TEST_F(AnimatedGifTest, PlaysFramesWithTheirDelaysAndStops) {
    AnimatedGif gif(&page);
    gif.setBackColor(0x00FFFF); // yellow as an OLE colour
    gif.LoadFile(file(threeFrames()), false);
    EXPECT_EQ(gif.size(), QSize(4, 4));
    EXPECT_EQ(gif.GifTotalFrames(), 3);
    EXPECT_TRUE(gif.TimerStatus());
    EXPECT_EQ(gif.currentFrame(), 0);
    gif.onAnimationTimer();
    EXPECT_EQ(gif.interval(), 50);
    gif.onAnimationTimer();
    EXPECT_EQ(gif.interval(), 1);
    QImage grab = gif.grab().toImage();
    EXPECT_EQ(grab.pixel(2, 2), kBlue);
    gif.onAnimationTimer();
    grab = gif.grab().toImage();
    EXPECT_EQ(grab.pixel(2, 2), 0xFFFFFF00u); // cleared: the background shows
    EXPECT_EQ(gif.interval(), 65535);

    gif.StopAnimate(true, false); // runs on to frame 1, then stops
    gif.onAnimationTimer();
    EXPECT_EQ(gif.currentFrame(), 1);
    EXPECT_FALSE(gif.TimerStatus());
    gif.StopAnimate(false, false); // timer off: nothing
    gif.RestartAnimate();
    EXPECT_TRUE(gif.TimerStatus());
    gif.FinishCycleFast();
    gif.onAnimationTimer();
    EXPECT_EQ(gif.interval(), 1);
    gif.onAnimationTimer();
    gif.onAnimationTimer();
    EXPECT_EQ(gif.currentFrame(), 1);
    EXPECT_FALSE(gif.TimerStatus());
}

// The control covers its whole area with its frame and its own back colour, so the page under it
// is not drawn again when a frame changes, and never shows through.
TEST_F(AnimatedGifTest, ThePageUnderTheControlNeverShows) {
    page.resize(10, 10);
    QPalette colours = page.palette();
    colours.setColor(QPalette::Window, Qt::magenta);
    page.setPalette(colours);
    page.setAutoFillBackground(true);
    AnimatedGif gif(&page);
    gif.move(3, 3);
    gif.setBackColor(0x00FFFF); // yellow as an OLE colour
    gif.LoadFile(file(threeFrames()), true);
    EXPECT_TRUE(gif.testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage first = page.grab().toImage();
    EXPECT_EQ(first.pixel(1, 1), 0xFFFF00FFu) << "the page beside the control";
    EXPECT_EQ(first.pixel(3, 3), kRed);
    gif.NextFrame();
    gif.NextFrame(); // the blue square is cleared: the control's back colour shows there
    EXPECT_EQ(page.grab().toImage().pixel(5, 5), 0xFFFFFF00u);
}

// On a shown page a frame is drawn at once into the window where nothing covers the control: no
// paint event runs for it, and the window holds what a paint event of the control draws.
TEST_F(AnimatedGifTest, AFrameOnAPageIsDrawnAtOnceAsAPaintEventDrawsIt) {
    page.resize(40, 40);
    AnimatedGif gif(&page);
    gif.move(7, 9);
    gif.setBackColor(0x00FFFF);
    gif.LoadFile(file(threeFrames()), false);
    PaintCount count;
    ASSERT_NO_FATAL_FAILURE(showPage(gif, count));
    for (int frame = 1; frame <= 4; ++frame) {
        const int paints = count.paints;
        gif.onAnimationTimer();
        EXPECT_EQ(count.paints, paints) << "frame " << frame;
        const QImage* stored = static_cast<QImage*>(page.backingStore()->paintDevice());
        EXPECT_TRUE(stored->copy(gif.geometry()).convertToFormat(QImage::Format_ARGB32) ==
                    gif.grab().toImage().convertToFormat(QImage::Format_ARGB32))
            << "frame " << frame;
    }
}

// A frame that follows the one before it draws only what it changes: a pixel of the window the
// frame leaves alone keeps whatever the window held, and a frame the same as the one before
// draws nothing. A jump back to frame 1 draws the whole control.
TEST_F(AnimatedGifTest, AFrameDrawsOnlyWhatItChanges) {
    page.resize(40, 40);
    AnimatedGif gif(&page);
    gif.move(7, 9);
    // Loaded without starting, the control shows frame 1 and its timer stays off: only the
    // test moves the frames on, however long the window takes to show.
    gif.LoadFile(file(walkingFrames()), true);
    PaintCount count;
    ASSERT_NO_FATAL_FAILURE(showPage(gif, count));
    ASSERT_EQ(gif.currentFrame(), 1);
    ASSERT_FALSE(gif.TimerStatus());
    const int paintsAtShow = count.paints;
    auto* stored = static_cast<QImage*>(page.backingStore()->paintDevice());
    const auto at = [&](int x, int y) { return stored->pixel(gif.mapTo(&page, QPoint(x, y))); };
    ASSERT_EQ(at(0, 0), kRed);
    constexpr QRgb kMarker = 0xFF123456;
    const auto mark = [&](int x, int y) {
        stored->setPixel(gif.mapTo(&page, QPoint(x, y)), kMarker);
    };
    mark(0, 0);
    mark(5, 1);
    gif.NextFrame(); // frame 2: the blue column only
    ASSERT_EQ(gif.currentFrame(), 2);
    EXPECT_EQ(at(2, 0), kBlue);
    EXPECT_EQ(at(2, 1), kBlue);
    EXPECT_EQ(at(0, 0), kMarker);
    mark(2, 0);
    gif.NextFrame(); // frame 3: the same as frame 2
    ASSERT_EQ(gif.currentFrame(), 3);
    EXPECT_EQ(at(2, 0), kMarker);
    gif.NextFrame(); // frame 4: the green pixel only
    ASSERT_EQ(gif.currentFrame(), 4);
    EXPECT_EQ(at(4, 1), kGreen);
    EXPECT_EQ(at(5, 1), kMarker);
    // Back to frame 1 at once, whatever the window holds; the timer switched on first is off
    // again before any event could run it.
    gif.RestartAnimate();
    gif.StopAnimate(true, true);
    EXPECT_EQ(gif.currentFrame(), 1);
    EXPECT_FALSE(gif.TimerStatus());
    EXPECT_EQ(count.paints, paintsAtShow) << "every frame was drawn at once";
    for (const QPoint p : {QPoint(0, 0), QPoint(2, 0), QPoint(5, 1)})
        EXPECT_EQ(at(p.x(), p.y()), kRed) << p.x() << "," << p.y();
}

TEST_F(AnimatedGifTest, OneFrameEmptyAndBadFiles) {
    AnimatedGif gif(&page);
    gif.Move(0, 0, 300, 300);
    gif.LoadFile(file(makeGif(3, 2, {{QRect(0, 0, 3, 2), filled(6, 2)}})), false);
    EXPECT_EQ(gif.currentFrame(), 1);
    EXPECT_FALSE(gif.TimerStatus());
    EXPECT_EQ(gif.interval(), 1);
    EXPECT_EQ(gif.size(), QSize(3, 2));

    const QSize before = gif.size();
    for (const QString& name : {QString("   "), dir.filePath("missing.gif"),
                                file(QByteArray(300, 'x')), file(QByteArray("GIF89a"))}) {
        gif.LoadFile(name, false);
        EXPECT_EQ(gif.GifTotalFrames(), 0);
        EXPECT_FALSE(gif.TimerStatus());
        EXPECT_EQ(gif.size(), before);
        gif.NextFrame(); // nothing to step
        EXPECT_EQ(gif.currentFrame(), 0);
    }
    gif.LoadFile(file(threeFrames()), true); // loaded but not started: frame 1 shows
    EXPECT_EQ(gif.currentFrame(), 1);
    EXPECT_FALSE(gif.TimerStatus());
}

TEST_F(AnimatedGifTest, ALoopCountDoesNotStopThePlay) {
    // Stored pages were made with animations that play round and round, whatever number of
    // repetitions the file asks for.
    AnimatedGif gif(&page);
    gif.LoadFile(file(makeGif(1, 1, {{QRect(0, 0, 1, 1), {0}}, {QRect(0, 0, 1, 1), {1}}}, 1)),
                 false);
    // Two frames asked to play twice: every tick, also after the fourth, shows the other frame.
    ASSERT_EQ(gif.currentFrame(), 0);
    QList<int> shown;
    for (int tick = 0; tick < 9; ++tick) {
        gif.onAnimationTimer();
        shown << gif.currentFrame();
    }
    EXPECT_EQ(shown, QList<int>({1, 2, 1, 2, 1, 2, 1, 2, 1}));
    EXPECT_TRUE(gif.TimerStatus());
}

TEST_F(AnimatedGifTest, TheFrameAfterARestoringFrameIsDrawn) {
    // Frame 2 (blue at the left pixel) asks for the screen to be restored after it; frame 3 is
    // drawn in its tick over the restored screen: red at the left, green at the right.
    AnimatedGif gif(&page);
    gif.setBackColor(0xFFFFFF);
    gif.LoadFile(file(makeGif(2, 1,
                              {{QRect(0, 0, 2, 1), {0, 0}, 0, 1},
                               {QRect(0, 0, 1, 1), {1}, 3, 1},
                               {QRect(1, 0, 1, 1), {2}, 0, 1}},
                              0)),
                 false);
    gif.onAnimationTimer();
    gif.onAnimationTimer();
    EXPECT_EQ(gif.grab().toImage().pixel(0, 0), kBlue);
    gif.onAnimationTimer();
    const QImage shown = gif.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), kRed);
    EXPECT_EQ(shown.pixel(1, 0), kGreen);
}

} // namespace
} // namespace korvane
