#include "controls/buttons/PushButton.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A window that lays out its buttons in pixels: the button's own handling of a resize (it keeps
// a smallest size) works from the place the window gave, not from a place of its own at the
// window's top left.
TEST(PushButtonPlacement, AButtonPlacedInPixelsKeepsThatPlaceThroughItsOwnResizeHandling) {
    QWidget window;
    window.resize(450, 430);
    auto* button = new PushButton(&window);
    button->setGeometry(402, 88, 25, 25);
    window.show();
    EXPECT_EQ(button->geometry(), QRect(402, 88, 25, 25));
    button->resize(97, 33);
    EXPECT_EQ(button->geometry(), QRect(402, 88, 97, 33));
    button->setWidth(1500);
    EXPECT_EQ(button->geometry(), QRect(402, 88, 100, 33));
}

} // namespace
} // namespace korvane
