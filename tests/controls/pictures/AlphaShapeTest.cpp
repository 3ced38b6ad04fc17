/*
 * Drives one shape control on a plain widget page through its setters and compares what it derives
 * from them: the path, the pen and brush, the hit-test answer, the painted pixels and the stored
 * properties. The fixture builds a new page and shape for each test, so no setting carries over.
 * Hit testing, clicks and painting are checked after the page is shown, because the shape answers
 * differently before that. Within a test the steps build on each other, so their order matters.
 */
#include "controls/pictures/AlphaShape.h"
#include "toolkit/PropertyBag.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A 100 x 60 shape with a border of 2, on a page.
class AlphaShapeTest : public ::testing::Test {
  protected:
    AlphaShapeTest() {
        page.resize(200, 200);
        shape = new AlphaShape(&page);
        // Move takes 15 units to the pixel, so 1500 x 900 gives the 100 x 60 pixels the expected
        // boxes are worked out from.
        shape->Move(0, 0, 100 * 15, 60 * 15);
        shape->setBorderWidth(2);
    }
    // Returns the rectangle by value, so a setter called later does not alter a result already
    // taken.
    QRectF bounds() const { return *shape->shapePath().BoundsSimple(); }

    QWidget page;
    // Owned by the page as its Qt parent and destroyed with it, so no test deletes it.
    AlphaShape* shape;
};

struct PlacementCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    int32_t kind;
    bool stretch, alignCenter;
    QRectF box;
};

class AlphaShapePlacementTest : public AlphaShapeTest,
                                public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(AlphaShapePlacementTest, PlacesTheFigureInTheBox) {
    const PlacementCase& c = GetParam();
    shape->setShape(c.kind);
    shape->setStretch(c.stretch);
    shape->setAlignCenter(c.alignCenter);
    const QRectF b = bounds();
    EXPECT_NEAR(b.x(), c.box.x(), 0.01);
    EXPECT_NEAR(b.y(), c.box.y(), 0.01);
    EXPECT_NEAR(b.width(), c.box.width(), 0.01);
    EXPECT_NEAR(b.height(), c.box.height(), 0.01);
}

// The border of 2 is taken off each side: 60 - 2 * 2 = 56 is the height, and also the width unless
// stretched. Centring gives x = (100 - 56) / 2 = 22, without it the figure starts at the border,
// and stretching widens it to 100 - 4 = 96.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlphaShapePlacementTest,
    ::testing::Values(PlacementCase{"RectCentred", 0, false, true, {22, 2, 56, 56}},
                      PlacementCase{"RectCorner", 0, false, false, {2, 2, 56, 56}},
                      PlacementCase{"RectStretched", 0, true, true, {2, 2, 96, 56}},
                      PlacementCase{"EllipseCentred", 1, false, true, {22, 2, 56, 56}},
                      PlacementCase{"RoundCorner", 2, false, false, {2, 2, 56, 56}},
                      PlacementCase{"EmptyTextIsARectangle", 4, false, true, {22, 2, 56, 56}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlphaShapeTest, PolygonSidesBelowThreeDrawAFourSidedFigure) {
    shape->setShape(AlphaShape::Polygon);
    // A closed path has one element more than it has sides, as the last line returns to the start:
    // 3 sides give 4 and 6 give 7. The 5 for 0, 1 and 2 therefore means four sides.
    const std::pair<int32_t, int> cases[] = {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {6, 7}};
    for (auto [sides, points] : cases) {
        shape->setPolygonSides(sides);
        EXPECT_EQ(shape->shapePath().path().elementCount(), points) << sides;
    }
}

TEST_F(AlphaShapeTest, FillAndBorderFollowTheStyles) {
    EXPECT_EQ(shape->penBrush().BrushType(), PenBrush::NoBrush); // style 0, transparent back
    shape->setBackStyle(5);                                      // stored as 0
    EXPECT_EQ(shape->BackStyle(), 0);
    shape->setBackStyle(1);
    EXPECT_EQ(shape->penBrush().BrushType(), PenBrush::Solid);
    shape->setBackTransparency(50);
    // Transparency is a percentage: 50 leaves half of 255, 127.5, rounded up to 128.
    EXPECT_EQ(shape->penBrush().brush()->color().alpha(), 128);
    EXPECT_TRUE(shape->setFillStyle(2));
    EXPECT_EQ(shape->penBrush().BrushType(), PenBrush::Hatch);
    EXPECT_TRUE(shape->setFillStyle(57));
    EXPECT_EQ(shape->penBrush().BrushType(), PenBrush::LinearGradient);
    // Values out of range are refused with false and change nothing, which is why the style still
    // reads 57 below.
    EXPECT_FALSE(shape->setFillStyle(61));
    EXPECT_FALSE(shape->setFillStyle(-1));
    EXPECT_FALSE(shape->setBorderWidth(16));
    EXPECT_EQ(shape->FillStyle(), 57);
    shape->setBorderTransparency(100);
    ASSERT_TRUE(shape->penBrush().pen());
    EXPECT_EQ(shape->penBrush().pen()->color().alpha(), 0);
    // Full transparency keeps a pen with alpha 0, while a width of 0 leaves no pen at all.
    shape->setBorderWidth(0);
    EXPECT_FALSE(shape->penBrush().pen());
}

TEST_F(AlphaShapeTest, SuspendedRedrawRebuildsOnceOnRefresh) {
    int changes = 0;
    shape->shapeEvents().Changed = [&] { ++changes; };
    // While redraw is off the setters store their values without raising Changed. Refresh then
    // applies both in one rebuild and switches redraw on again.
    shape->setSetRedraw(false);
    shape->setBorderWidth(4);
    shape->setFillStyle(1);
    EXPECT_EQ(changes, 0);
    shape->Refresh();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(shape->SetRedraw());
    EXPECT_EQ(shape->penBrush().BrushType(), PenBrush::Solid);
}

TEST_F(AlphaShapeTest, HitTestAndClicksOutsideThePathPassOn) {
    shape->setShape(AlphaShape::Ellipse);
    EXPECT_EQ(shape->hitTestShape({1, 1}), 3); // not shown yet: everything is inside
    page.show();
    EXPECT_EQ(shape->hitTestShape({1, 1}), 0);
    EXPECT_EQ(shape->hitTestShape({50, 30}), 3);
    shape->setHitTest(1);
    // With hit test 1 the bounding box counts instead of the outline. The circle's box runs from x
    // 22 to 78, so its corner (22, 2) is a hit although the circle does not reach it, and 78 is
    // already past the right edge.
    EXPECT_EQ(shape->hitTestShape({22, 2}), 3);
    EXPECT_EQ(shape->hitTestShape({78, 2}), 0);
    shape->setEnabled(false);
    EXPECT_EQ(shape->hitTestShape({50, 30}), 0);
    shape->setEnabled(true);
    shape->setHitTest(0);

    int clicks = 0, below = 0;
    shape->events().Click = [&] { ++clicks; };
    class Recorder : public QWidget {
      public:
        using QWidget::QWidget;
        int* count = nullptr;
        void mousePressEvent(QMouseEvent*) override { ++*count; }
    };
    // A child added to a page already on screen stays hidden until shown, and it is stacked above
    // its older siblings, hence the show and the raise below.
    auto* under = new Recorder(&page);
    under->count = &below;
    under->setGeometry(0, 0, 100, 60);
    under->show();
    shape->raise();
    // Sends both events straight to the shape, bypassing Qt's search for the widget under the
    // mouse, so the shape itself has to hand on a press outside its path. sendEvent returns after
    // delivery, so the counters can be read at once.
    auto click = [&](QPoint at) {
        QMouseEvent down(QEvent::MouseButtonPress, at, shape->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shape, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, shape->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shape, &up);
    };
    click({1, 1});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(clicks, 0);
    click({50, 30});
    EXPECT_EQ(clicks, 1);
}

TEST_F(AlphaShapeTest, PrePaintMayCancelOrSubstitute) {
    shape->setBackStyle(1);
    shape->setBackColor(0x0000FF);
    page.show();
    // A non-null marker that is never dereferenced: finding nullptr later proves that PostPaint
    // ran and was given no pen, even though painting was cancelled.
    const QPen* seenPen = reinterpret_cast<const QPen*>(1);
    const QBrush* seenBrush = reinterpret_cast<const QBrush*>(1);
    shape->shapeEvents().PrePaint = [](const QPen*&, const QBrush*&, bool& cancel) {
        cancel = true;
    };
    shape->shapeEvents().PostPaint = [&](const QPen* pen, const QBrush* brush) {
        seenPen = pen;
        seenBrush = brush;
    };
    QImage image = shape->grab().toImage();
    EXPECT_EQ(seenPen, nullptr);
    EXPECT_EQ(seenBrush, nullptr);
    EXPECT_NE(image.pixelColor(50, 30), QColor(255, 0, 0));
    // The handler passes on the address of this brush, so it must outlive the grab. PostPaint
    // receives that same pointer.
    const QBrush green(Qt::green);
    shape->shapeEvents().PrePaint = [&](const QPen*&, const QBrush*& brush, bool&) {
        brush = &green;
    };
    image = shape->grab().toImage();
    EXPECT_EQ(image.pixelColor(50, 30), QColor(0, 255, 0));
    EXPECT_EQ(seenBrush, &green);
}

TEST_F(AlphaShapeTest, PropertyBagRoundTrip) {
    shape->setShape(AlphaShape::Text);
    shape->setShapeText(QStringLiteral("Hi \u0416"));
    shape->setFillStyle(1);
    shape->setBackTransparency(30);
    shape->setPolygonAngle(12.5f);
    shape->setFontItalic(true);
    shape->setEnabled(false);
    PropertyBag bag;
    shape->writeProperties(bag);
    EXPECT_TRUE(bag.ReadProperty("TransColors").toLongLong() & 0x80000000LL);

    AlphaShape copy(&page);
    copy.Move(0, 0, 100 * 15, 60 * 15);
    copy.readProperties(bag);
    EXPECT_EQ(copy.settingsWord(), shape->settingsWord());
    EXPECT_EQ(copy.transColorsWord(), shape->transColorsWord());
    EXPECT_EQ(copy.ShapeText(), shape->ShapeText());
    EXPECT_FLOAT_EQ(copy.PolygonAngle(), 12.5f);
    EXPECT_TRUE(copy.FontItalic());
    EXPECT_FALSE(copy.isEnabled());

    PropertyBag custom;
    shape->setShapeObject([] {
        QPainterPath p;
        p.addEllipse(0, 0, 10, 20);
        return p;
    }());
    EXPECT_EQ(shape->Shape(), -1);
    shape->writeProperties(custom);
    copy.readProperties(custom);
    EXPECT_EQ(copy.Shape(), AlphaShape::Rectangle); // a handed-in path is never stored

    PropertyBag odd;
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end. The odd count of five bytes must still give three characters.
    odd.WriteProperty("Text", QByteArray("A\0B\0C", 5));
    // With all 32 low bits set, every field packed into them reads as its largest value, so
    // reading has to bring the fill style and the side count back within 60 and 360.
    odd.WriteProperty("Settings", qint64(0xFFFFFFFF));
    copy.readProperties(odd);
    EXPECT_EQ(copy.ShapeText().size(), 3);
    EXPECT_LE(copy.FillStyle(), 60);
    EXPECT_LE(copy.PolygonSides(), 360);
}

} // namespace
} // namespace korvane
