/*
 * Exercises pens, brushes and vector shapes from their shared session through to painted pixels. A
 * ShapePath append returns whether it was accepted, and onChanged reports changes to the shape,
 * which one test counts. Outlines are checked by reading the elements of the QPainterPath back
 * through vertices(), drawing by looking at pixels of a QImage. PenBrush supplies the pen and
 * brush that Render takes as pointers, with null leaving that part out.
 */
#include "controls/pictures/ShapePath.h"
#include "controls/pictures/PaintSession.h"
#include "controls/pictures/PenBrush.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace korvane {
namespace {

TEST(PaintSessionTest, RunsWhileHeldAndStartsAnewAfterTheLastHolder) {
    // Holders alive elsewhere in the process are counted too, so the test compares against this
    // starting count rather than against zero.
    const int32_t before = PaintSession::holders();
    int32_t first = 0;
    {
        PenBrush a;
        ShapePath b;
        first = PaintSession::token();
        EXPECT_NE(first, 0);
        EXPECT_EQ(PaintSession::holders(), before + 2);
    }
    EXPECT_EQ(PaintSession::holders(), before);
    // The token falls to 0 only when nobody else holds the session, so these checks are skipped if
    // a holder existed before the test.
    if (before == 0) {
        EXPECT_EQ(PaintSession::token(), 0);
        ShapePath c;
        EXPECT_NE(PaintSession::token(), first);
    }
}

TEST(ShapePathTest, FirstAppendReportsTheResetAndTheAppend) {
    ShapePath shape;
    int changes = 0;
    shape.onChanged = [&] { ++changes; };
    EXPECT_TRUE(shape.AppendRectangleToPath(0, 0, 10, 10));
    EXPECT_EQ(changes, 2);
    // A path with a single point is refused, yet it still raises one change, taking the count from
    // 2 to 3. The polygons with 1 and 361 sides below are refused without one.
    QPainterPath onePoint;
    onePoint.moveTo(1, 1);
    EXPECT_FALSE(shape.AppendPathToPath(onePoint, false));
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(shape.AppendPrimitivePolygonToPath(0, 0, 1, 10, 10, 0));
    EXPECT_FALSE(shape.AppendPrimitivePolygonToPath(0, 0, 361, 10, 10, 0));
    EXPECT_EQ(changes, 3);
}

// Reads the raw elements of the path, so a curve contributes its control points as well as its
// ends, and a closed outline repeats its first point.
std::vector<QPointF> vertices(const ShapePath& shape) {
    std::vector<QPointF> out;
    for (int i = 0; i < shape.path().elementCount(); ++i)
        out.push_back(shape.path().elementAt(i));
    return out;
}

TEST(ShapePathTest, RegularPolygonVertices) {
    ShapePath square;
    square.AppendPrimitivePolygonToPath(0, 0, 4, 100, 100, 0);
    // A box of 100 by 100 has its centre at (50, 50). The first corner lies to the right of it,
    // and the next is at the bottom, because y grows downwards. The fifth point returns to the
    // start.
    const QPointF expected[] = {{100, 50}, {50, 100}, {0, 50}, {50, 0}, {100, 50}};
    const auto got = vertices(square);
    ASSERT_GE(got.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(got[i].x(), expected[i].x(), 1e-3) << i;
        EXPECT_NEAR(got[i].y(), expected[i].y(), 1e-3) << i;
    }
    ShapePath turned;
    turned.AppendPrimitivePolygonToPath(0, 0, 4, 100, 100, 45);
    // A turn of 45 moves the first corner up and to the left: x = 50 + 50 * 0.7071 = 85.36 and y =
    // 50 - 50 * 0.7071 = 14.64. Positive angles therefore run counter-clockwise on the screen.
    EXPECT_NEAR(vertices(turned)[0].x(), 85.36, 0.01);
    EXPECT_NEAR(vertices(turned)[0].y(), 14.64, 0.01);
}

// A negative offset is a marker and not an expected result: such a case only asks that the slant
// stays below the other side.
struct SlantCase {
    float side, other, offset;
};

TEST(ShapePathTest, SlantOffsetsEndForEverySize) {
    // Sides that are zero or negative give no slant. The last case pairs a huge side with a tiny
    // one, where an offset taken from the first side alone would overshoot the second.
    const SlantCase cases[] = {{100, 30, 12.5f}, {20, 30, 10}, {100, 0, 0},
                               {100, -5, 0},     {0, 30, 0},   {1e30f, 1e-30f, -1}};
    for (const SlantCase& c : cases) {
        const float offset = ShapePath::slantOffset(c.side, c.other);
        if (c.offset >= 0)
            EXPECT_FLOAT_EQ(offset, c.offset) << c.side << " " << c.other;
        else
            EXPECT_LT(offset, c.other);
    }
    ShapePath flat;
    EXPECT_TRUE(flat.AppendParallelogramToPath(0, 0, 100, 0, true)); // ends, no slant
    EXPECT_TRUE(flat.AppendTrapezoidToPath(0, 0, 0, 40, false));
}

TEST(ShapePathTest, WaveEndsExactlyOnItsEndPoint) {
    ShapePath wave;
    ASSERT_TRUE(wave.AppendWaveToPath(0, 10, 100, 30, 5, 2));
    const auto points = vertices(wave);
    // One starting element and three for each of two cubic curves make seven, as QPainterPath
    // stores a cubic as two control points and an end.
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points.back(), QPointF(100, 30));
    // Wave counts of 0 and of the largest 32-bit integer are refused, so the count is bounded at
    // both ends.
    EXPECT_FALSE(wave.AppendWaveToPath(0, 0, 1, 1, 5, 0));
    EXPECT_FALSE(wave.AppendWaveToPath(0, 0, 1, 1, 5, 0x7FFFFFFF));
}

TEST(ShapePathTest, BoundsHitTestAndRender) {
    ShapePath shape;
    shape.AppendRectangleToPath(10, 10, 20, 20);
    shape.AppendRectangleToPath(50, 40, 10, 10);
    // The rectangles span x from 10 to 60 and y from 10 to 50, hence a size of 50 by 40. The point
    // (40, 20) lies inside these bounds but in the gap between the two, so the hit test must look
    // at the outline itself.
    EXPECT_EQ(*shape.BoundsSimple(), QRectF(10, 10, 50, 40));
    EXPECT_EQ(*shape.BoundsSnug(), QRectF(10, 10, 50, 40));
    EXPECT_TRUE(shape.MouseOverPath(15, 15));
    EXPECT_FALSE(shape.MouseOverPath(40, 20));
    EXPECT_TRUE(shape.MouseOverPath(5, 15, 10, 0)); // the point moves by the offsets

    PenBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(0xFFFF0000));
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    EXPECT_TRUE(shape.Render(painter, nullptr, &*brush.brush(), 0.4f, 0)); // 0.4 is no offset
    // Ending the painter here frees the image for the second painter below, since a paint device
    // takes one active painter at a time.
    painter.end();
    EXPECT_EQ(image.pixel(11, 11), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(40, 20), 0u);

    ShapePath line; // no extent in one direction: drawn unscaled, never divided by zero
    line.AppendLineToPath(0, 5, 50, 5);
    QPainter again(&image);
    PenBrush pen;
    pen.CreatePen(1, 0, 0xFF00FF00);
    EXPECT_TRUE(line.Render(again, &*pen.pen(), nullptr, 0, 0, 30, 30));
}

TEST(PenBrushTest, CreationRulesAndColours) {
    PenBrush pb;
    EXPECT_EQ(pb.BrushType(), PenBrush::NoBrush);
    EXPECT_FALSE(pb.CreatePen(0, 0, 0xFF000000));
    // The sign of the width is dropped, so -3 gives a pen 3 wide, while a width of 0 is refused.
    EXPECT_TRUE(pb.CreatePen(-3, 1, 0xFF000000));
    EXPECT_DOUBLE_EQ(pb.pen()->widthF(), 3);
    EXPECT_FALSE(pb.CreatePen(2, 5, 0xFF000000));
    EXPECT_DOUBLE_EQ(pb.pen()->widthF(), 3); // the old pen stays
    EXPECT_FALSE(pb.CreateHatchBrush(53, 0, 0));
    ASSERT_TRUE(pb.CreateHatchBrush(0, 0xFF000000, 0xFFFFFFFF));
    EXPECT_EQ(pb.BrushType(), PenBrush::Hatch);
    EXPECT_TRUE(pb.SetBrushColors(0xFFFF0000, 0xFF0000FF));
    EXPECT_EQ(pb.brush()->textureImage().pixel(0, 0), 0xFFFF0000u); // top row: the line
    EXPECT_EQ(pb.brush()->textureImage().pixel(0, 1), 0xFF0000FFu);
    EXPECT_TRUE(pb.CreateSolidBrush(0xFF00FF00));
    // The brush is solid by now, and a wrap mode is refused for it.
    EXPECT_FALSE(pb.SetBrushWrapMode(1));
    EXPECT_FALSE(pb.CreateGradientBrushLine({0, 0}, {1, 1}, 0, 0, 4, 0));
    EXPECT_FALSE(pb.CreateGradientBrushRect(QRectF(0, 0, 0, 5), 0, 0, 0, 0));
    pb.DestroyBrush();
    EXPECT_EQ(pb.BrushType(), PenBrush::NoBrush);

    // The input holds red in its lowest byte and the result holds it above green and blue, so
    // 0x0000FF becomes red. Alpha is clamped to 0..255: 300 gives 255 and -5 gives 0.
    EXPECT_EQ(PenBrush::ConvertColorToGDIplusColor(0x0000FF, 255), 0xFFFF0000u);
    EXPECT_EQ(PenBrush::ConvertColorToGDIplusColor(0x0000FF, 300) >> 24, 255u);
    EXPECT_EQ(PenBrush::ConvertColorToGDIplusColor(0xFF0000, -5), 0x000000FFu);
}

} // namespace
} // namespace korvane
