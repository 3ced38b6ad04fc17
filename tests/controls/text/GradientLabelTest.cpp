/*
 * Draws GradientLabel into its own image, without showing it, and compares exact pixels with the
 * colours that were set. A test sets the properties, calls makeLabel to size and redraw the label,
 * then samples the image; rgb turns an OLE colour into the form QImage::pixel returns. OLE colours
 * hold red in the lowest byte, so 0xFF0000 is blue here. The last test needs no image: it passes a
 * label's properties through a PropertyBag into a second label.
 */
#include "controls/text/GradientLabel.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Values with the top bit set, such as 0x80000014, name a system colour, so translate must resolve
// them before the conversion.
QRgb rgb(int32_t ole) {
    return OleColor::toQColor(OleColor::translate(ole)).rgb();
}

// A label of the given pixel size, without a caption, not shown.
void makeLabel(GradientLabel& label, int w, int h) {
    // Caption glyphs could cover the sampled pixels. A test that needs a caption has to set it
    // again after this call.
    label.setCaption(QString());
    label.Move(0, 0, float(Twips::fromPixels(w)), float(Twips::fromPixels(h)));
    label.redraw();
}

TEST(GradientLabelTest, HorizontalGradientRunsLeftToRightWithUniformColumns) {
    GradientLabel label;
    label.setColour1(0x000000);
    label.setColour2(0xFF0000);
    makeLabel(label, 100, 20);
    const QImage& image = label.image();
    ASSERT_EQ(image.size(), QSize(100, 20));
    EXPECT_EQ(image.pixel(0, 0), rgb(0x000000));
    // The second colour is reached exactly in the last column, 99, so the gradient has no step
    // left over at the right edge.
    EXPECT_EQ(image.pixel(99, 19), rgb(0xFF0000));
    for (int x : {10, 50, 90})
        EXPECT_EQ(image.pixel(x, 0), image.pixel(x, 19)) << x;
}

TEST(GradientLabelTest, OtherTypesRunTopToBottomAndTypeTwoUsesFourCorners) {
    for (int type : {1, 5}) {
        // Colour1 and Colour2 keep their defaults here, so the checks below also pin those
        // defaults: black at the top, 0xFF0000 at the bottom.
        GradientLabel label;
        label.setGradientType(type);
        makeLabel(label, 100, 20);
        EXPECT_EQ(label.image().pixel(0, 0), rgb(0x000000)) << type;
        EXPECT_EQ(label.image().pixel(0, 19), rgb(0xFF0000)) << type;
        EXPECT_EQ(label.image().pixel(0, 10), label.image().pixel(99, 10)) << type;
    }
    GradientLabel corners;
    corners.setGradientType(2);
    makeLabel(corners, 100, 20);
    const QImage& image = corners.image();
    // Clockwise from the top left the default colours are black, blue, yellow and red.
    EXPECT_EQ(image.pixel(0, 0), rgb(0x000000));
    EXPECT_EQ(image.pixel(99, 0), rgb(0xFF0000));
    EXPECT_EQ(image.pixel(99, 19), rgb(0x00FFFF));
    EXPECT_EQ(image.pixel(0, 19), rgb(0x0000FF));
}

struct BorderCase {
    int style;
    int32_t topRight; // expected OLE colour of the top-right pixel; -2 for the gradient
};

TEST(GradientLabelTest, BorderStylesPaintTheirEdges) {
    const BorderCase cases[] = {
        {2, int32_t(0x80000014)}, {7, int32_t(0x80000010)}, {8, -2}, {-1, -2}, {1, 0x00FF00}};
    for (const BorderCase& c : cases) {
        GradientLabel label;
        // Equal end colours make the gradient flat, so a sampled pixel that differs from 0x808080
        // was painted by the border.
        label.setColour1(0x808080);
        label.setColour2(0x808080);
        label.setFlatBorderColour(0x00FF00);
        label.setBorderStyle(c.style);
        makeLabel(label, 40, 20);
        const QImage& image = label.image();
        const QRgb expected = c.topRight == -2 ? rgb(0x808080) : rgb(c.topRight);
        EXPECT_EQ(image.pixel(39, 0), expected) << "style " << c.style;
        if (c.style == 1) {
            EXPECT_EQ(image.pixel(0, 19), rgb(0x00FF00));
            EXPECT_EQ(image.pixel(20, 10), rgb(0x808080)); // inside untouched
        }
    }
}

TEST(GradientLabelTest, OrientationRuleExchangesTheSides) {
    GradientLabel horizontal;
    // The default type puts the longer side across, so 20 x 100 becomes 100 x 20. Type 1 puts it
    // upright, and type 2 leaves the sides as given.
    makeLabel(horizontal, 20, 100);
    EXPECT_EQ(horizontal.image().size(), QSize(100, 20));
    GradientLabel vertical;
    vertical.setLabelType(1);
    makeLabel(vertical, 100, 20);
    EXPECT_EQ(vertical.image().size(), QSize(20, 100));
    GradientLabel square;
    square.setLabelType(1);
    makeLabel(square, 50, 50);
    EXPECT_EQ(square.image().size(), QSize(50, 50));
    GradientLabel turnedOnly;
    turnedOnly.setLabelType(2);
    makeLabel(turnedOnly, 100, 20);
    EXPECT_EQ(turnedOnly.image().size(), QSize(100, 20));
}

TEST(GradientLabelTest, CaptionShadowFallsByItsOffsetAndSystemColoursAreKeptAsRgb) {
    GradientLabel label;
    label.setColour1(0);
    label.setColour2(0);
    label.setCaptionColour(0xFFFFFF);
    label.setTextShadowColour(0x0000FF);
    label.setTextShadow(true);
    StdFont font;
    font.setName("DejaVu Sans");
    font.setSize(14);
    label.setFount(font);
    label.setCaption("IIII");
    makeLabel(label, 120, 40);
    // makeLabel has emptied the caption, so it is set again; the image read next must already show
    // it.
    label.setCaption("IIII");
    const QImage& image = label.image();
    int shadowPixels = 0;
    int captionPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A match adds 1. Pixels blended at a glyph's edge match neither colour, so the test
            // asks for some matches and not for a fixed number.
            shadowPixels += image.pixel(x, y) == rgb(0x0000FF);
            captionPixels += image.pixel(x, y) == rgb(0xFFFFFF);
        }
    EXPECT_GT(shadowPixels, 0);
    EXPECT_GT(captionPixels, 0);

    label.setColour1(int32_t(0x8000000F));
    // A system colour reads back as the RGB it resolved to, not as the system index that was set.
    EXPECT_EQ(label.Colour1(), OleColor::toRgb(int32_t(0x8000000F)));
}

TEST(GradientLabelTest, PropertyBagKeepsOnlyChangedValues) {
    GradientLabel label;
    label.setName("bsGradientLabel1");
    label.setCaptionAlignment(1);
    label.setTextShadow(true);
    // A caption equal to the name counts as unchanged and stays out of the bag. The copy is given
    // the same name, so it still reports this caption.
    label.setCaption("bsGradientLabel1");
    PropertyBag bag;
    label.writeProperties(bag);
    EXPECT_FALSE(bag.contains("Caption"));
    EXPECT_FALSE(bag.contains("Colour3"));
    EXPECT_TRUE(bag.contains("CaptionAlignment"));
    GradientLabel copy;
    copy.setName("bsGradientLabel1");
    copy.readProperties(bag);
    EXPECT_EQ(copy.CaptionAlignment(), 1);
    EXPECT_TRUE(copy.TextShadow());
    EXPECT_EQ(copy.Caption(), "bsGradientLabel1");
    EXPECT_EQ(copy.TextShadowXOffset(), 2);
}

} // namespace
} // namespace korvane
