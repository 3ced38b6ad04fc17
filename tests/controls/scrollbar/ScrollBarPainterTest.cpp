/*
 * Checks the pixels that the painter's button, thumb and track drawing leaves in an image, and the
 * line and pixel primitives of the canvas. A painter test fills a settings object, draws into a
 * white image and reads colours back with at(). The arrow figures are held as character tables of
 * the upward figure; turned() moves their pixels for the other directions, and expectFigure()
 * compares a whole window against them. Several tests draw repeatedly into one image, so they also
 * rely on a draw covering what the previous one left.
 */
#include "controls/scrollbar/ScrollBarPainter.h"
#include "controls/scrollbar/ScrollBarCanvas.h"
#include "controls/scrollbar/ScrollBarSettings.h"
#include "toolkit/ColourKit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace korvane {
namespace {

constexpr int32_t kBack = 0x0000FF; // a flat background no figure colour shares

// White is not among the colours the tests expect, so a pixel the painter fails to cover shows up
// as a mismatch.
QImage surface(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// A position outside the image reads as -1, which equals no expected colour, so a wrong coordinate
// fails the comparison.
int32_t at(QImage& image, int x, int y) {
    return ScrollBarCanvas(image).pixel(x, y);
}

// The up figures: columns cx-5 to cx+5, rows cy-3 to cy+2.
const char* const kChevronUp[] = {
    ".....o.....", "....omo....", "...omimo...", "..omi.imo..", ".omi...imo.", "omi.....imo",
};
// r is the rim, f the fill inside it and c the core, one pixel wide in the third row and three in
// the fourth.
const char* const kTriangleUp[] = {
    ".....r.....", "....rfr....", "...rfcfr...", "..rfcccfr..", ".rfffffffr.", "rrrrrrrrrrr",
};

// Where a pixel of the up figure at offset (a, b) lies for an arrow type.
std::pair<int, int> turned(int arrow, int a, int b) {
    // Down mirrors the rows; left and right swap the axes. The apex (0, -3) of the up figure goes
    // to (0, 3), (-3, 0) and (3, 0) for down, left and right.
    switch (arrow) {
    case ScrollBarPainter::Down:
        return {a, -b};
    case ScrollBarPainter::Left:
        return {b, a};
    case ScrollBarPainter::Right:
        return {-b, a};
    default:
        return {a, b};
    }
}

// Checks every pixel of a 13 x 13 window around the centre against a figure table.
void expectFigure(QImage& face, int arrow, const char* const (&table)[6],
                  const std::map<char, int32_t>& colours) {
    // The centre is fixed for the 21 x 21 faces the callers draw; the window then spans pixels 4
    // to 16 and stays inside them.
    const int cx = 10;
    const int cy = 10;
    std::map<std::pair<int, int>, int32_t> expected;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 11; ++column) {
            const char mark = table[row][column];
            if (mark == '.') continue;
            // Row 0, column 5 becomes offset (0, -3), which is pixel (10, 7) for the up arrow.
            // colours.at() throws for a mark without a colour, so a caller must supply every
            // letter its table uses.
            expected[turned(arrow, column - 5, row - 3)] = colours.at(mark);
        }
    }
    // The figures reach at most 5 pixels from the centre, so the window adds a margin of one.
    // Offsets absent from the map must show the background, which catches stray pixels as well as
    // lacking ones.
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            const auto found = expected.find({dx, dy});
            const int32_t want = found == expected.end() ? kBack : found->second;
            EXPECT_EQ(at(face, cx + dx, cy + dy), want)
                << "arrow " << arrow << " at (" << dx << ", " << dy << ")";
        }
    }
}

// The frame is switched off so that the face holds the background and the figure alone.
ScrollBarSettings figureSettings(int32_t arrowStyle) {
    ScrollBarSettings settings;
    settings.orientation = 1;
    settings.buttonsArrowStyle = arrowStyle;
    settings.buttonsBorderStyle = 0;
    return settings;
}

TEST(ScrollBarPainter, ChevronPixelsInFourDirections) {
    const int32_t a = 0x000000;
    const int32_t m = ColourKit::lighten(a, 90);
    const int32_t l = ColourKit::lighten(a, 150);
    for (int arrow = 0; arrow < 4; ++arrow) {
        // The exchange keeps the light on the same side of the screen. The outer stroke is the
        // upper one in an up chevron but the lower one in a down chevron, so a raised figure has
        // its light stroke on top in both.
        const bool turnedOver = arrow == ScrollBarPainter::Down || arrow == ScrollBarPainter::Right;
        // With kButtonFace as the end colour the face is filled flat with kBack instead of a
        // gradient. expectFigure() depends on this, as it compares the surroundings with that one
        // colour.
        QImage face = surface(21, 21);
        // RaisedChevron: pointing up, outer L, middle M, inner A; down and right exchange the
        // outer and inner colours.
        ScrollBarPainter::drawButton(face, figureSettings(0), true, kBack, ColourKit::kButtonFace,
                                     arrow, a, 0x808080);
        expectFigure(face, arrow, kChevronUp,
                     {{'o', turnedOver ? a : l}, {'m', m}, {'i', turnedOver ? l : a}});
        // SunkenChevron: outer A, middle LightenColor(A, 30), inner L.
        QImage sunken = surface(21, 21);
        ScrollBarPainter::drawButton(sunken, figureSettings(1), true, kBack, ColourKit::kButtonFace,
                                     arrow, a, 0x808080);
        expectFigure(sunken, arrow, kChevronUp,
                     {{'o', turnedOver ? l : a},
                      {'m', ColourKit::lighten(a, 30)},
                      {'i', turnedOver ? a : l}});
    }
}

TEST(ScrollBarPainter, TrianglePixelsInFourDirections) {
    const int32_t a = 0x004000;
    // Unlike the chevrons, the triangles keep one colour assignment in all four directions; just
    // the shape turns.
    for (int arrow = 0; arrow < 4; ++arrow) {
        QImage dark = surface(21, 21);
        ScrollBarPainter::drawButton(dark, figureSettings(2), true, kBack, ColourKit::kButtonFace,
                                     arrow, a, 0x808080);
        expectFigure(
            dark, arrow, kTriangleUp,
            {{'r', a}, {'f', ColourKit::lighten(a, 90)}, {'c', ColourKit::lighten(a, 150)}});
        QImage light = surface(21, 21);
        ScrollBarPainter::drawButton(light, figureSettings(3), true, kBack, ColourKit::kButtonFace,
                                     arrow, a, 0x808080);
        expectFigure(
            light, arrow, kTriangleUp,
            {{'r', ColourKit::lighten(a, 150)}, {'f', ColourKit::lighten(a, 40)}, {'c', a}});
    }
}

TEST(ScrollBarPainter, FlatStyleDrawsTheFigureInTheArrowColour) {
    ScrollBarSettings settings = figureSettings(0);
    // Style 1 drops both the shading of the strokes and the gradient: the end colour 0x00FF00
    // passed below must not appear in the window.
    settings.style = 1;
    QImage face = surface(21, 21);
    ScrollBarPainter::drawButton(face, settings, true, kBack, 0x00FF00, ScrollBarPainter::Up,
                                 0x102030, 0x808080);
    expectFigure(face, ScrollBarPainter::Up, kChevronUp,
                 {{'o', 0x102030}, {'m', 0x102030}, {'i', 0x102030}});
}

TEST(ScrollBarPainter, NormalButtonFaceWithTheDefaultColours) {
    ScrollBarSettings settings;
    settings.orientation = 1;
    settings.barBorderColor = 0x00FF00; // tells the corners facing the track apart
    // From 212 down to 128 is 84, which 15 columns split into steps of 5.6. The last column would
    // hold 212 - 78.4, about 134, so the fill never reaches 128 and cannot be mistaken for the
    // frame colour 0x808080.
    QImage face = surface(15, 15);
    ScrollBarPainter::drawButton(face, settings, true, 0x808080, 0xD4D4D4, ScrollBarPainter::Up,
                                 0x000000, 0x808080);
    // Centre (8, 8); the chevron's strokes of a SunkenChevron.
    EXPECT_EQ(at(face, 8, 5), 0x000000);  // outer apex
    EXPECT_EQ(at(face, 8, 6), 0x1E1E1E);  // middle apex
    EXPECT_EQ(at(face, 8, 7), 0x969696);  // inner apex
    EXPECT_EQ(at(face, 1, 1), 0xCECECE);  // gradient: 212 - 5.6 rounds to 206
    EXPECT_EQ(at(face, 13, 1), 0x8B8B8B); // 212 - 13 * 5.6 = 139.2
    // The frame, with the two corners facing the track in the bar's border colour.
    EXPECT_EQ(at(face, 0, 0), 0x808080);
    EXPECT_EQ(at(face, 14, 0), 0x808080);
    EXPECT_EQ(at(face, 0, 7), 0x808080);
    EXPECT_EQ(at(face, 7, 14), 0x808080);
    EXPECT_EQ(at(face, 0, 14), 0x00FF00);
    EXPECT_EQ(at(face, 14, 14), 0x00FF00);

    // A disabled bar ignores barBorderColor for these corners and uses a fixed colour.
    settings.enabled = false;
    ScrollBarPainter::drawButton(face, settings, true, 0x808080, 0xD4D4D4, ScrollBarPainter::Up,
                                 0x000000, 0x808080);
    EXPECT_EQ(at(face, 0, 14), 0x81BECB);

    // The corners of the other buttons.
    struct Case {
        int arrow;
        int x1, y1, x2, y2;
    };
    settings.enabled = true;
    const Case cases[] = {{ScrollBarPainter::Down, 0, 0, 14, 0},
                          {ScrollBarPainter::Left, 14, 0, 14, 14},
                          {ScrollBarPainter::Right, 0, 0, 0, 14}};
    // The two corners that face the track depend on the arrow: the top ones for down, the right
    // ones for left and the left ones for right.
    for (const Case& c : cases) {
        QImage other = surface(15, 15);
        ScrollBarPainter::drawButton(other, settings, true, 0x808080, 0xD4D4D4, c.arrow, 0,
                                     0x808080);
        EXPECT_EQ(at(other, c.x1, c.y1), 0x00FF00) << c.arrow;
        EXPECT_EQ(at(other, c.x2, c.y2), 0x00FF00) << c.arrow;
        int framed = 0;
        // The first element names std::pair and fixes the list's element type; the plain braces
        // after it convert to that type. Exactly two corners must keep the frame colour, so a
        // painter that recoloured all four would fail here.
        for (auto [x, y] : {std::pair{0, 0}, {14, 0}, {0, 14}, {14, 14}})
            framed += at(other, x, y) == 0x808080;
        EXPECT_EQ(framed, 2) << c.arrow;
    }
}

TEST(ScrollBarPainter, GradientRunsFromTheEndColourAtTheFirstLine) {
    ScrollBarSettings settings;
    settings.orientation = 1;
    // Without frame and figure the outermost column can be read as the gradient left it.
    settings.buttonsBorderStyle = 0;
    settings.buttonsArrowStyle = 8; // no figure
    QImage face = surface(15, 15);
    ScrollBarPainter::drawButton(face, settings, true, 0x808080, 0xD4D4D4, ScrollBarPainter::Up, 0,
                                 0);
    EXPECT_EQ(at(face, 0, 7), 0xD4D4D4);
    EXPECT_EQ(at(face, 0, 0), 0xD4D4D4);
    // A horizontal bar fills rows, the top row in the end colour.
    settings.orientation = 0;
    // Drawn over the vertical result: pixel (0, 1) was in the end colour there and must now be one
    // step darker, like the rest of row 1.
    ScrollBarPainter::drawButton(face, settings, true, 0x808080, 0xD4D4D4, ScrollBarPainter::Left,
                                 0, 0);
    EXPECT_EQ(at(face, 7, 0), 0xD4D4D4);
    EXPECT_EQ(at(face, 7, 1), 0xCECECE);
    EXPECT_EQ(at(face, 0, 1), 0xCECECE);
}

TEST(ScrollBarPainter, ArrowTypesOutsideTheFourDrawNeitherFigureNorFrame) {
    ScrollBarSettings settings = figureSettings(1);
    settings.buttonsBorderStyle = 2; // any value but 0 frames
    QImage face = surface(21, 21);
    ScrollBarPainter::drawButton(face, settings, true, kBack, ColourKit::kButtonFace, 7, 0,
                                 0x808080);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(at(face, x, y), kBack) << x << "," << y;
    // The same settings with a valid arrow do draw the frame, so its absence above comes from the
    // arrow type and not from the border style.
    ScrollBarPainter::drawButton(face, settings, true, kBack, ColourKit::kButtonFace,
                                 ScrollBarPainter::Up, 0, 0x808080);
    EXPECT_EQ(at(face, 0, 0), 0x808080);
    EXPECT_EQ(at(face, 20, 10), 0x808080);
}

TEST(ScrollBarPainter, LatticeBandsOnTheGradientStyleOnly) {
    ScrollBarSettings settings = figureSettings(4); // RaisedGrid: L, M, A
    const int32_t a = 0x000000;
    // With 11 pixels the bands start at 3 and 7, since 11 - 4 = 7, and each is three lines deep.
    // Column 6 lies between the column bands 3 to 5 and 7 to 9, so it shows the row band
    // undisturbed.
    QImage face = surface(11, 11);
    ScrollBarPainter::drawButton(face, settings, true, kBack, ColourKit::kButtonFace, 0, a, 0);
    const int32_t l = ColourKit::lighten(a, 130);
    // Rows at 3 and 7 (k <= H - 4), then columns cover them where they cross.
    EXPECT_EQ(at(face, 6, 3), l);
    EXPECT_EQ(at(face, 6, 4), ColourKit::lighten(a, 90));
    EXPECT_EQ(at(face, 6, 5), a);
    EXPECT_EQ(at(face, 3, 5), l); // column 3
    EXPECT_EQ(at(face, 5, 4), a); // the third line of column 3's band covers the row's second
    EXPECT_EQ(at(face, 1, 1), kBack);
    settings.style = 1;
    ScrollBarPainter::drawButton(face, settings, true, kBack, ColourKit::kButtonFace, 0, a, 0);
    EXPECT_EQ(at(face, 6, 3), l);
    EXPECT_EQ(at(face, 6, 5), kBack); // only the first line of a band
    // Six pixels or less across: no bands.
    QImage small = surface(6, 6);
    // By the same bound the last possible start is 6 - 4 = 2, which is before the first band at 3.
    ScrollBarPainter::drawButton(small, settings, true, kBack, ColourKit::kButtonFace, 9, a, 0);
    EXPECT_EQ(at(small, 3, 3), kBack);
}

TEST(ScrollBarPainter, ThumbGradientGripperAndBorder) {
    ScrollBarSettings settings;
    settings.orientation = 1;
    settings.barBorderColor = 0x00FF00;
    // 84 over 21 columns gives whole steps of 4, so the expected values need no rounding. Columns
    // 1 and 19 are read because the frame covers 0 and 20.
    QImage thumb = surface(21, 21);
    ScrollBarPainter::drawScroller(thumb, settings, false, 0x808080, 0xD4D4D4, 0x808080, 0x404040);
    EXPECT_EQ(at(thumb, 1, 5), 0xD0D0D0);  // 212 - 4
    EXPECT_EQ(at(thumb, 19, 5), 0x888888); // 212 - 76
    EXPECT_EQ(at(thumb, 10, 0), 0x808080);
    EXPECT_EQ(at(thumb, 20, 10), 0x808080);
    for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {0, 20}, {20, 20}})
        EXPECT_EQ(at(thumb, x, y), 0x00FF00);

    // With the frame gone the outer columns show the gradient: column 20 is 212 - 80 = 132, or
    // 0x84.
    settings.scrollerBorderStyle = 0;
    ScrollBarPainter::drawScroller(thumb, settings, false, 0x808080, 0xD4D4D4, 0x808080, 0x404040);
    EXPECT_EQ(at(thumb, 0, 0), 0xD4D4D4);
    EXPECT_EQ(at(thumb, 20, 0), 0x848484); // one step short of the start colour

    // Pattern 5, the inner frame: top and left in G, right and bottom in L.
    settings.scrollerGripperStyle = 5;
    // kButtonFace as the end colour makes the fill flat, so the frame lines stand against a single
    // colour. They run at 4 on the top and left and at 17 on the right and bottom.
    ScrollBarPainter::drawScroller(thumb, settings, false, 0x808080, ColourKit::kButtonFace,
                                   0x808080, 0x404040);
    EXPECT_EQ(at(thumb, 10, 4), 0x404040);
    EXPECT_EQ(at(thumb, 4, 10), 0x404040);
    EXPECT_EQ(at(thumb, 17, 10), 0xA1A1A1);
    EXPECT_EQ(at(thumb, 17, 17), 0xA1A1A1); // the bottom line reaches the corner
    EXPECT_EQ(at(thumb, 2, 2), 0x808080);   // flat fill

    // Pattern 2 in the flat style: only the a dots, in L = G.
    settings.style = 1;
    settings.scrollerGripperStyle = 2;
    ScrollBarPainter::drawScroller(thumb, settings, false, 0x808080, 0xD4D4D4, 0x808080, 0x404040);
    EXPECT_EQ(at(thumb, 3, 3), 0x404040);
    EXPECT_EQ(at(thumb, 4, 3), 0x404040);
    EXPECT_EQ(at(thumb, 3, 4), 0x808080);
}

TEST(ScrollBarPainter, TrackGradientAndClosedFrame) {
    ScrollBarSettings settings;
    settings.orientation = 1;
    QImage track = surface(17, 40);
    ScrollBarPainter::drawTrack(track, settings, 0xC0C0C0, 0xEAEAEA, 0x808080);
    // The track starts from its first colour, whereas buttons and thumb start from their second.
    // Column 1 is read because the frame hides column 0.
    EXPECT_EQ(at(track, 1, 10), ColourKit::gradientSteps(0xC0C0C0, 0xEAEAEA, 17)->colourAt(1));
    for (auto [x, y] : {std::pair{0, 0}, {16, 0}, {0, 39}, {16, 39}, {8, 0}, {0, 20}})
        EXPECT_EQ(at(track, x, y), 0x808080);
    settings.barBorderStyle = 0;
    ScrollBarPainter::drawTrack(track, settings, 0xC0C0C0, 0xEAEAEA, 0x808080);
    EXPECT_EQ(at(track, 0, 0), 0xC0C0C0);
    settings.style = 1;
    // In the flat style the far corner has the first colour too, so the second one is not used.
    ScrollBarPainter::drawTrack(track, settings, 0xC0FFFF, 0xEAFFFF, 0x81BECB);
    EXPECT_EQ(at(track, 16, 39), 0xC0FFFF);
}

TEST(ScrollBarCanvas, LinesLeaveOutTheirEndPixel) {
    QImage image = surface(8, 8);
    ScrollBarCanvas canvas(image);
    canvas.fill(0);
    canvas.line(1, 1, 4, 1, 0xFF);
    canvas.line(6, 1, 6, 4, 0xFF00);
    // A diagonal from (1, 6) to (3, 4) sets (1, 6) and (2, 5) and stops short of (3, 4), by the
    // same rule as the straight lines.
    canvas.line(1, 6, 3, 4, 0xFF0000);
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF);
    EXPECT_EQ(canvas.pixel(3, 1), 0xFF);
    EXPECT_EQ(canvas.pixel(4, 1), 0);
    EXPECT_EQ(canvas.pixel(6, 3), 0xFF00);
    EXPECT_EQ(canvas.pixel(6, 4), 0);
    EXPECT_EQ(canvas.pixel(1, 6), 0xFF0000);
    EXPECT_EQ(canvas.pixel(2, 5), 0xFF0000);
    EXPECT_EQ(canvas.pixel(3, 4), 0);
    canvas.line(-100, 2, 100, 2, 0xFF); // clipped, no crash
    EXPECT_EQ(canvas.pixel(7, 2), 0xFF);
    EXPECT_EQ(canvas.pixel(9, 2), -1);
}

} // namespace
} // namespace korvane
