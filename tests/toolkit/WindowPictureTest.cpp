#include "toolkit/WindowPicture.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// An object that draws itself blue, as the page's objects draw themselves.
class BlueObject : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::blue); }
};

// A window whose drawing is held, as while a page is built under the old page's picture, is
// drawn with its objects all the same, and is held again after; an object that stopped its own
// drawing stays stopped.
TEST(WindowPictureTest, AHeldWindowIsDrawnWithItsObjectsAndStaysHeld) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette red = window.palette();
    red.setColor(QPalette::Window, Qt::red);
    window.setPalette(red);
    window.resize(60, 40);
    QWidget* object = new BlueObject(&window);
    object->setGeometry(10, 10, 20, 20);
    QWidget* stopped = new QWidget(&window);
    stopped->setGeometry(40, 10, 10, 10);
    stopped->setUpdatesEnabled(false);
    window.show();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        window.setUpdatesEnabled(!held);
        const QImage picture = WindowPicture::asDrawn(window).toImage();
        EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::red));
        EXPECT_EQ(picture.pixelColor(15, 15), QColor(Qt::blue));
        EXPECT_EQ(window.updatesEnabled(), !held);
        EXPECT_EQ(object->updatesEnabled(), !held);
        EXPECT_FALSE(stopped->updatesEnabled());
    }
}

} // namespace
} // namespace korvane
