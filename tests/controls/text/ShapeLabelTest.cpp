/*
 * Drives a shape label as a mouse target and as a stored control. The mouse test sends Qt events
 * straight to the label and collects what its event callbacks report, with an oval set so that the
 * corner lies outside the drawn shape. The storage test reads an empty bag for the defaults, then
 * carries two colours through a bag into a second label.
 */
#include "controls/text/ShapeLabel.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Shape.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ShapeLabelTest, WholeRectangleTakesTheMouseWhateverTheShape) {
    ShapeLabel label;
    label.Move(0, 0, 4000, 2000);
    label.show();
    label.setShapeKind(2);
    // The stored flag is off, yet the press and the click are still expected below.
    label.setStoredEnabled(false);
    std::vector<std::pair<float, float>> downs;
    int clicks = 0;
    label.events().MouseDown = [&](int, int, float x, float y) { downs.emplace_back(x, y); };
    label.events().Click = [&] { ++clicks; };
    // A corner outside the oval.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &event);
    }
    ASSERT_EQ(downs.size(), 1u);
    // Positions are reported in twips: pixel 1 at 15 twips a pixel gives 15.
    EXPECT_EQ(downs[0], std::make_pair(15.0f, 15.0f));
    EXPECT_EQ(clicks, 1);
    // The inner shape covers the label completely, so it has to let the mouse through for real
    // events to reach the label beneath.
    EXPECT_TRUE(label.shape().testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(label.shape().geometry(), label.rect());
}

TEST(ShapeLabelTest, EmptyBagGivesABlackOutlinedRectangleAndValuesSurvive) {
    ShapeLabel label;
    label.readProperties(PropertyBag());
    EXPECT_EQ(label.ShapeKind(), 0);
    EXPECT_EQ(label.BorderStyle(), 1);
    EXPECT_EQ(label.BorderWidth(), 1);
    EXPECT_EQ(label.BorderColor(), 0);
    EXPECT_EQ(label.BackStyle(), 0);
    label.setFillColor(0x0000FF);
    label.setForeColor(0x00FF00);
    PropertyBag bag;
    label.writeProperties(bag);
    ShapeLabel copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.FillColor(), 0x0000FF);
    EXPECT_EQ(copy.ForeColor(), 0x00FF00);
    EXPECT_FALSE(label.letProperty("Shape", 9));
}

} // namespace
} // namespace korvane
