#include "controls/pictures/GifAnimation.h"
#include "controls/pictures/GifMemoryBudget.h"

#include "GifMaker.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::GifFrameSpec;
using test::makeGif;
using test::patternFrame;

constexpr QRgb kColours[] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF}; // makeGif's palette

// Whole screens composed frame by frame, the way a player of whole composed screens shows
// them: each screen is the one before after its disposal (2 clears the frame's rectangle, 3
// gives back what lay under it, any other keeps it), with the frame's pixels drawn over it, its
// transparent index leaving the screen as it is.
std::vector<QImage> wholeScreens(QSize screen, const std::vector<GifFrameSpec>& frames) {
    std::vector<QImage> screens;
    QImage canvas(screen, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    for (const GifFrameSpec& frame : frames) {
        const QImage under = canvas.copy();
        for (int y = 0; y < frame.rect.height(); ++y)
            for (int x = 0; x < frame.rect.width(); ++x) {
                const QPoint at = frame.rect.topLeft() + QPoint(x, y);
                const int index = frame.indices[size_t(y * frame.rect.width() + x)];
                if (index != frame.transparentIndex && canvas.rect().contains(at))
                    canvas.setPixel(at, kColours[index]);
            }
        screens.push_back(canvas.copy());
        if (frame.disposal == 2) {
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(frame.rect, Qt::transparent);
        } else if (frame.disposal == 3) {
            canvas = under;
        }
    }
    return screens;
}

QRect differing(const QImage& a, const QImage& b) {
    QRect found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) found |= QRect(x, y, 1, 1);
    return found;
}

bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255) return false;
    return true;
}

struct CompositionCase {
    const char* name;
    QSize screen;
    std::vector<GifFrameSpec> frames;
};

void PrintTo(const CompositionCase& c, std::ostream* out) {
    *out << c.name;
}

// Checkers and stripes with index 3 as the transparent one, so every frame leaves some of the
// screen under it as it was.
int checker(int x, int y) {
    return (x / 3 + y / 2) % 4;
}
int stripes(int x, int) {
    return x % 5 == 0 ? 3 : 1 + x % 2;
}

std::vector<CompositionCase> compositionCases() {
    using F = std::function<int(int, int)>;
    const F red = [](int, int) { return 0; };
    const F blue = [](int, int) { return 1; };
    return {
        // A background kept, a sprite cleared after it, another kept.
        {"KeepThenClear",
         {40, 30},
         {patternFrame({0, 0, 40, 30}, red, 1), patternFrame({5, 5, 10, 8}, checker, 2, 3),
          patternFrame({20, 10, 6, 6}, stripes, 0, 3), patternFrame({2, 2, 3, 3}, blue, 1)}},
        // Sprites that give back what lay under them, one after the other and overlapping.
        {"RestoreUnder",
         {40, 30},
         {patternFrame({0, 0, 40, 30}, checker, 1), patternFrame({4, 4, 12, 12}, blue, 3),
          patternFrame({10, 10, 12, 12}, stripes, 3, 3),
          patternFrame({0, 20, 40, 5}, checker, 0, 3), patternFrame({30, 0, 10, 10}, red, 3)}},
        // Frames across the surface's tiles, with every disposal.
        {"AcrossTiles",
         {200, 150},
         {patternFrame({0, 0, 200, 150}, checker, 0, 3),
          patternFrame({50, 40, 100, 60}, stripes, 2, 3), patternFrame({60, 60, 80, 30}, blue, 3),
          patternFrame({120, 100, 40, 40}, checker, 1), patternFrame({0, 60, 200, 10}, red, 2),
          patternFrame({127, 63, 2, 2}, blue, 0)}},
        // Frames partly and wholly off the screen.
        {"OffTheScreen",
         {70, 70},
         {patternFrame({50, 50, 40, 40}, checker, 3), patternFrame({60, 0, 30, 66}, stripes, 2, 3),
          patternFrame({100, 100, 5, 5}, blue, 2), patternFrame({0, 0, 70, 70}, red, 1, 3)}},
        // Nothing covers the whole screen, and what the last frame leaves is not the first one's
        // screen.
        {"OnATransparentScreen",
         {130, 70},
         {patternFrame({1, 1, 3, 3}, blue, 1), patternFrame({100, 50, 20, 15}, checker, 0, 3),
          patternFrame({64, 0, 1, 70}, red, 2), patternFrame({0, 64, 130, 1}, stripes, 1)}},
        // Disposals past 3 keep the frame like 0 and 1.
        {"UnknownDisposalsKeep",
         {20, 20},
         {patternFrame({0, 0, 10, 10}, red, 4), patternFrame({5, 5, 10, 10}, blue, 5),
          patternFrame({10, 10, 10, 10}, checker, 6, 3),
          patternFrame({0, 10, 10, 10}, stripes, 7)}},
        // One frame alone.
        {"OneFrame", {9, 9}, {patternFrame({2, 2, 5, 5}, checker, 2, 3)}},
    };
}

class GifCompositionTest : public ::testing::TestWithParam<CompositionCase> {
  protected:
    // Decodes the case's file on `budget` (a window's own without one) and checks every
    // frame's screen as it plays; with exactSteps, what each step changes and whether the
    // screen is opaque are checked to be exact, else to cover what changes and to claim an
    // opaque screen only where it is.
    void check(std::shared_ptr<GifMemoryBudget> budget, bool exactSteps) {
        const CompositionCase& c = GetParam();
        const std::vector<QImage> expected = wholeScreens(c.screen, c.frames);
        GifAnimation animation;
        ASSERT_TRUE(animation.decode(makeGif(c.screen.width(), c.screen.height(), c.frames, 0),
                                     std::move(budget)));
        const size_t count = c.frames.size();
        ASSERT_EQ(animation.frames().size(), count);
        for (size_t i = 0; i < count; ++i) {
            const QImage& before = expected[(i + count - 1) % count];
            const QRect differs = differing(before, expected[i]);
            const GifAnimation::Frame& frame = animation.frames()[i];
            if (exactSteps) {
                EXPECT_EQ(frame.changed, differs) << "frame " << i;
                EXPECT_EQ(frame.opaque, opaque(expected[i])) << "frame " << i;
            } else {
                EXPECT_TRUE(frame.changed.contains(differs) || differs.isEmpty()) << "frame " << i;
                EXPECT_TRUE(!frame.opaque || opaque(expected[i])) << "frame " << i;
            }
        }
        // Played round twice, one frame after the other, then frames reached by jumps.
        std::vector<size_t> order;
        for (size_t i = 0; i < 2 * count; ++i)
            order.push_back(i % count);
        order.insert(order.end(), {count - 1, count / 2, 0, count - 1});
        for (const size_t frame : order) {
            animation.showFrame(frame);
            ASSERT_EQ(animation.shownFrame(), int(frame));
            EXPECT_TRUE(animation.shownScreen() == expected[frame]) << "frame " << frame;
        }
    }
};

// Each frame is kept as its own pixels and composed on one surface as the animation plays; the
// screen shown at every frame, what each frame changes and whether the screen is opaque are
// those of whole screens composed frame by frame.
TEST_P(GifCompositionTest, ShowsTheScreensOfWholeScreenComposition) {
    check(nullptr, true);
}

// With no share for held frames, every frame is decoded from the file each time it is drawn,
// and shows the same.
TEST_P(GifCompositionTest, FramesDecodedWhenShownShowTheSame) {
    auto budget = std::make_shared<GifMemoryBudget>();
    budget->setLimit(GifMemoryBudget::HeldFrames, 0);
    check(budget, true);
}

// Past what a window may decode while loading, frames are not composed at load: what they change
// follows from their rectangles, and the screens shown are the same.
TEST_P(GifCompositionTest, FramesNotComposedAtLoadShowTheSame) {
    auto budget = std::make_shared<GifMemoryBudget>();
    budget->setLimit(GifMemoryBudget::HeldFrames, 0);
    budget->setLimit(GifMemoryBudget::LoadPixels, 0);
    check(budget, false);
}

INSTANTIATE_TEST_SUITE_P(Cases, GifCompositionTest, ::testing::ValuesIn(compositionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// What the player draws for an area: the shown screen over the back colour, and the back colour
// beside the screen.
TEST(GifCompositionPaintTest, PaintsTheShownScreenOverTheBackColour) {
    const CompositionCase c = compositionCases()[2]; // across tiles, not opaque at first
    const std::vector<QImage> expected = wholeScreens(c.screen, c.frames);
    GifAnimation animation;
    ASSERT_TRUE(animation.decode(makeGif(c.screen.width(), c.screen.height(), c.frames, 0)));
    const QColor back(Qt::yellow);
    const QRect control(0, 0, 230, 160); // larger than the screen
    QImage target(control.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::magenta);
    {
        QPainter painter(&target);
        GifAnimation().paint(painter, control, back);
    }
    EXPECT_EQ(target.pixel(10, 10), back.rgba()) << "without frames";
    for (size_t frame = 0; frame < c.frames.size(); ++frame) {
        animation.showFrame(frame);
        target.fill(Qt::magenta);
        const QRect area = frame % 2 == 0 ? control : QRect(55, 45, 100, 110);
        {
            QPainter painter(&target);
            painter.setClipRect(area);
            animation.paint(painter, area, back);
        }
        QImage want(control.size(), QImage::Format_ARGB32_Premultiplied);
        want.fill(Qt::magenta);
        {
            QPainter painter(&want);
            painter.setClipRect(area);
            painter.fillRect(control, back);
            painter.drawImage(0, 0, expected[frame]);
        }
        EXPECT_TRUE(target == want) << "frame " << frame;
    }
}

} // namespace
} // namespace korvane
