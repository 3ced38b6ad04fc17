#include "loader/PointerHold.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace korvane;

// A visible window holds the mouse for the scope of a build and gives it back at its end, or
// earlier when the build lets the user act; nested builds, hidden windows and someone else's
// hold are left as they are.
TEST(PointerHold, HoldsTheMouseForTheBuildOfAVisibleWindowOnly) {
    QWidget window;
    window.show();
    {
        const PointerHold hold(window);
        EXPECT_EQ(QWidget::mouseGrabber(), &window);
        {
            const PointerHold nested(window);
            EXPECT_EQ(QWidget::mouseGrabber(), &window);
        }
        EXPECT_EQ(QWidget::mouseGrabber(), &window) << "the outer build still holds it";
        PointerHold::releaseAll();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    { const PointerHold hold(window); }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    QWidget hidden;
    {
        const PointerHold hold(hidden);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    QWidget other;
    other.show();
    other.grabMouse();
    {
        const PointerHold hold(window);
        EXPECT_EQ(QWidget::mouseGrabber(), &other);
    }
    EXPECT_EQ(QWidget::mouseGrabber(), &other);
    other.releaseMouse();
}
