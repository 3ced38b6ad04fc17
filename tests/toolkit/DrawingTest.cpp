/*
 * Checks what controls really paint: each test sets a control up, renders it to an image without
 * putting it on screen, and compares single pixels chosen well inside a region. Positions and
 * sizes go in as twips, 15 to a pixel here, while image pixels are counted in pixels. Colour
 * numbers keep red in the lowest byte, so 0xFF0000 set on a control is expected as QColor(0, 0,
 * 255).
 */
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Shape.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A container painted in one colour, so that what a control leaves unpainted shows it.
class Backdrop : public QWidget {
  public:
    explicit Backdrop(QColor colour) : m_colour(colour) { resize(100, 60); }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

  private:
    QColor m_colour;
};

QImage grabbed(QWidget& widget) {
    return widget.grab().toImage();
}

// Four different colours let one pixel per quarter show whether the picture was placed, scaled or
// flipped correctly.
Picture quarters() {
    // 2 x 2: red, green / blue, white.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return Picture::fromBitmap(image);
}

TEST(Drawing, LabelBackStyleTransparentShowsTheContainer) {
    struct Case {
        int16_t backStyle;
        QColor expected;
    };
    // Style 0 must let the magenta container through although a blue back colour is set; style 1
    // must paint that blue.
    for (const Case& c : {Case{0, QColor(255, 0, 255)}, Case{1, QColor(0, 0, 255)}}) {
        Backdrop form(QColor(255, 0, 255));
        auto* label = new Label(&form);
        label->Move(150, 150, 900, 600); // 10, 10, 60 x 40 pixels
        label->setBackColor(0xFF0000);
        label->setForeColor(0);
        label->setBackStyle(c.backStyle);
        label->setCaption("x");
        label->setVisible(true);
        const QImage image = grabbed(form);
        // The label covers pixels 10 to 69 across and 10 to 49 down, so (60, 40) lies inside it
        // but far from the small caption, whose glyph would spoil the colour.
        EXPECT_EQ(image.pixelColor(60, 40), c.expected) << c.backStyle;
        EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 255));
    }
}

TEST(Drawing, ImageStretchFillsTheControlOtherwiseTakesThePicturesSize) {
    Backdrop form(Qt::black);
    auto* image = new Image(&form);
    // 300 twips are 20 pixels, so each of the picture's pixels is stretched over a 10 x 10 block.
    // The samples at 2 and 17 keep away from the seam at 10, where smooth scaling could mix
    // colours.
    image->Move(0, 0, 300, 300);
    image->setStretch(true);
    image->setPicture(quarters());
    image->setVisible(true);
    EXPECT_FLOAT_EQ(image->Width(), 300);
    QImage shot = grabbed(form);
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(17, 2), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(2, 17), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(17, 17), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(25, 25), QColor(0, 0, 0));

    // Turning stretch off resizes the control at once to the picture's 2 pixels, or 30 twips, with
    // no new call to setPicture.
    image->setStretch(false);
    EXPECT_FLOAT_EQ(image->Width(), 30);
    EXPECT_FLOAT_EQ(image->Height(), 30);
    shot = grabbed(form);
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 0, 0));
}

TEST(Drawing, ShapeFillAndTransparentFill) {
    Backdrop form(Qt::white);
    auto* shape = new Shape(&form);
    shape->Move(0, 0, 600, 600);
    shape->setBorderColor(0xFF);
    shape->setBorderWidth(2);
    shape->setVisible(true);
    QImage shot = grabbed(form);
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(255, 255, 255)); // FillStyle 1: transparent
    EXPECT_EQ(shot.pixelColor(0, 20), QColor(255, 0, 0));
    shape->setFillStyle(0);
    shape->setFillColor(0xFF00);
    shot = grabbed(form);
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 255, 0));
    // A circle leaves the corners.
    shape->setShapeKind(3);
    shot = grabbed(form);
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 255, 0));
    // The shape is 40 pixels square, so the circle's radius is about 20, while (2, 2) is about 25
    // from the centre and must show the white backdrop.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 255, 255));
}

TEST(Drawing, PictureBoxPaintPictureAndPoint) {
    PictureBox box;
    box.setBorderStyle(0);
    box.Move(0, 0, 600, 300);
    box.setBackColor(0x00FFFF);
    EXPECT_EQ(box.Point(15, 15), 0x00FFFF);
    // The picture starts at pixel 10 and is 20 pixels wide, covering columns 10 to 29. Point(435,
    // 285) is therefore its last pixel, (29, 19), and column 22 falls in the green quarter.
    EXPECT_TRUE(box.PaintPicture(quarters(), 150, 0, 300, 300));
    EXPECT_EQ(box.Point(150, 0), 0x0000FF);
    EXPECT_EQ(box.Point(435, 285), 0xFFFFFF);
    // -1 marks a point outside the box; no colour has that value.
    EXPECT_EQ(box.Point(9000, 0), -1);
    EXPECT_EQ(grabbed(box).pixelColor(22, 2), QColor(0, 255, 0));
    box.Cls();
    EXPECT_EQ(box.Point(150, 0), 0x00FFFF);
}

TEST(Drawing, FormTilesItsBackgroundWithPaintPictureAndPointReadsIt) {
    Form form;
    form.setBorderStyle(0);
    form.setWidth(600);
    form.setHeight(600);
    form.setBackColor(0);
    // Without a size the picture keeps its own 2 x 2 pixels, so steps of 30 twips lay the tiles
    // edge to edge, 20 by 20 over the 40-pixel form.
    for (float y = 0; y < form.ScaleHeight(); y += 30)
        for (float x = 0; x < form.ScaleWidth(); x += 30)
            form.PaintPicture(quarters(), x, y);
    EXPECT_EQ(form.Point(0, 0), 0x0000FF);
    // Pixel (38, 39) has an even column and an odd row, the lower left of a tile, which is blue.
    EXPECT_EQ(form.Point(15 * 38, 15 * 39), 0xFF0000);
    EXPECT_EQ(grabbed(form).pixelColor(39, 39), QColor(255, 255, 255));
}

TEST(Drawing, FormGeometryIsInTwips) {
    Form form;
    form.setBorderStyle(0);
    form.Move(1500, 750, 3000, 1500);
    EXPECT_EQ(form.geometry(), QRect(100, 50, 200, 100));
    EXPECT_FLOAT_EQ(form.Width(), 3000);
    EXPECT_FLOAT_EQ(form.ScaleHeight(), 1500);
    EXPECT_TRUE(form.setOpacity(0));
    EXPECT_EQ(form.Opacity(), 0);
    // A refused border style must leave the earlier one in force, both in the property and in the
    // window's flags.
    EXPECT_FALSE(form.setBorderStyle(6));
    EXPECT_EQ(form.BorderStyle(), 0);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
}

} // namespace
} // namespace korvane
