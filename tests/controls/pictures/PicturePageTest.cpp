#include "controls/pictures/AlphaPicture.h"
#include "controls/pictures/AlphaShape.h"
#include "controls/pictures/AnimatedGif.h"

#include "GifMaker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A page built as the loader builds one: a shape at the back, a picture over it with soft edges,
// and an animated GIF; the grab blends the edges over what lies below, and a click on the
// picture's transparent corner reaches the shape.
TEST(PicturePageTest, PicturesShapeAndGifOnOnePage) {
    QWidget page;
    page.resize(160, 120);
    page.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);

    auto* shape = new AlphaShape(&page);
    shape->Move(0, 0, 100 * 15, 100 * 15);
    shape->setBorderWidth(0);
    shape->setStretch(true);
    shape->setFillStyle(1);
    shape->setFillColor(0x0000FF); // red
    int shapeClicks = 0;
    shape->events().Click = [&] { ++shapeClicks; };

    QImage soft(60, 60, QImage::Format_ARGB32);
    soft.fill(Qt::transparent);
    QPainter(&soft).fillRect(10, 10, 40, 40, QColor(0, 0, 255, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    soft.save(&buffer, "PNG");
    auto* picture = new AlphaPicture(&page);
    picture->setCaption(QString());
    picture->setAutoSize(false);
    picture->Move(20 * 15, 20 * 15, 60 * 15, 60 * 15);
    picture->setScaleMethod(PictureGeometry::ActualSize);
    picture->setHitTest(3);
    ASSERT_TRUE(picture->LoadImage_FromArray(png));

    QTemporaryDir dir;
    const QString gifPath = dir.filePath("p1.gif");
    {
        QFile f(gifPath);
        f.open(QIODevice::WriteOnly);
        f.write(test::makeGif(4, 4,
                              {{QRect(0, 0, 4, 4), std::vector<uint8_t>(16, 2), 1, 5},
                               {QRect(0, 0, 2, 2), {1, 1, 1, 1}, 0, 5}}));
    }
    auto* gif = new AnimatedGif(&page);
    gif->Move(120 * 15, 10 * 15, 15, 15);
    gif->LoadFile(gifPath, false);
    EXPECT_TRUE(gif->TimerStatus());
    gif->onAnimationTimer();

    page.show();
    const QImage shot = page.grab().toImage();
    const QColor blended = shot.pixelColor(50, 50); // half blue over red
    EXPECT_NEAR(blended.red(), 127, 3);
    EXPECT_NEAR(blended.blue(), 128, 3);
    EXPECT_EQ(shot.pixelColor(22, 22), QColor(255, 0, 0));  // the picture's transparent margin
    EXPECT_EQ(shot.pixelColor(121, 11), QColor(0, 255, 0)); // the GIF's first frame

    const QPoint corner(2, 2);
    QMouseEvent down(QEvent::MouseButtonPress, corner, picture->mapToGlobal(corner), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, corner, picture->mapToGlobal(corner), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &up);
    EXPECT_EQ(shapeClicks, 1);
}

} // namespace
} // namespace korvane
