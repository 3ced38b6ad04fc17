#include "ScrollBarFixture.h"

#include "controls/scrollbar/ScrollBarCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::CountedBar;

int32_t pixelOf(ScrollBarPart& part, int x, int y) {
    return ScrollBarCanvas(part.face()).pixel(x, y);
}

PropertyBag flatVertical() {
    PropertyBag bag = test::verticalBag();
    bag.WriteProperty("Style", 1, 0);
    return bag;
}

TEST(ScrollBarFaces, FlatFacesOfTheArrowsAndTheThumb) {
    CountedBar bar(flatVertical(), 315, 1945);
    ScrollBarPart& down = bar->arrowButton(ScrollBar::ArrowDown);
    EXPECT_EQ(pixelOf(down, 3, 3), 0x808080);
    bar->onArrowMoved(ScrollBar::ArrowDown, 150, 150, true); // inner area
    EXPECT_EQ(pixelOf(down, 3, 3), 0xA2A2A2);
    bar->onArrowMoved(ScrollBar::ArrowDown, 60, 150, true); // exactly on the band
    EXPECT_EQ(pixelOf(down, 3, 3), 0x808080);
    bar->onArrowMoved(ScrollBar::ArrowDown, 150, 150, false); // another window under the pointer
    EXPECT_EQ(pixelOf(down, 3, 3), 0x808080);
    bar->onArrowPressed(ScrollBar::ArrowDown);
    EXPECT_EQ(pixelOf(down, 3, 3), 0x767676);
    bar->onArrowMoved(ScrollBar::ArrowDown, 150, 150, true); // held: the face stays
    EXPECT_EQ(pixelOf(down, 3, 3), 0x767676);
    bar->onArrowReleased(ScrollBar::ArrowDown, false);
    EXPECT_EQ(pixelOf(down, 3, 3), 0x808080);

    ScrollBarPart& thumb = bar->thumb();
    bar->onThumbMoved(150, 150, true);
    EXPECT_EQ(pixelOf(thumb, 3, 3), 0xA2A2A2);
    bar->onThumbPressed(150, 150);
    EXPECT_EQ(pixelOf(thumb, 3, 3), 0x767676);
    bar->onThumbMoved(150, 600, true); // a drag draws nothing
    EXPECT_EQ(pixelOf(thumb, 3, 3), 0x767676);
    bar->onThumbReleased(true);
    EXPECT_EQ(pixelOf(thumb, 3, 3), 0xA2A2A2);
}

TEST(ScrollBarFaces, DisabledLookInTheFlatStyle) {
    PropertyBag bag = flatVertical();
    bag.WriteProperty("Enabled", false, true);
    CountedBar bar(bag, 315, 1945);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(pixelOf(bar->track(), 5, 60), 0xC0FFFF);
    EXPECT_EQ(pixelOf(bar->thumb(), 3, 3), 0xC0FFFF);
    EXPECT_EQ(pixelOf(bar->arrowButton(ScrollBar::ArrowUp), 2, 2), 0xC0FFFF);
    EXPECT_EQ(pixelOf(bar->thumb(), 0, 0), 0x81BECB);
    bar->setEnabledValue(true);
    EXPECT_EQ(pixelOf(bar->track(), 5, 60), 0xC0C0C0);
}

TEST(ScrollBarFaces, SkinFacesWithAndWithoutPictures) {
    PropertyBag bag = test::verticalBag();
    bag.WriteProperty("Style", 2, 0);
    CountedBar bar(bag, 315, 1945);
    ScrollBarPart& up = bar->arrowButton(ScrollBar::ArrowUp);
    // Without pictures: a press keeps the face, a move or release clears the picture.
    ScrollBarCanvas(up.face()).fill(0x123456);
    bar->onArrowPressed(ScrollBar::ArrowUp);
    EXPECT_EQ(pixelOf(up, 5, 5), 0x123456);
    bar->onArrowReleased(ScrollBar::ArrowUp, true);
    EXPECT_NE(pixelOf(up, 5, 5), 0x123456);

    QImage red(16, 16, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage green(16, 16, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    bar->setSkinPicture(SkinPicture::ButtonTopUp, Picture::fromBitmap(red));
    EXPECT_EQ(pixelOf(up, 5, 5), 0x0000FF); // painted stretched by the layout
    bar->setSkinPicture(SkinPicture::ButtonTopHover, Picture::fromBitmap(green));
    bar->onArrowMoved(ScrollBar::ArrowUp, 150, 150, true);
    EXPECT_EQ(pixelOf(up, 5, 5), 0x00FF00);
    bar->onArrowPressed(ScrollBar::ArrowUp); // no pressed picture: the normal one
    EXPECT_EQ(pixelOf(up, 5, 5), 0x0000FF);

    // The thumb takes its pictures at the next layout; a pressed thumb without its own
    // picture shows the normal one.
    bar->setSkinPicture(SkinPicture::ScrollerVerticalUp, Picture::fromBitmap(green));
    ScrollBarPart& thumb = bar->thumb();
    EXPECT_EQ(pixelOf(thumb, 5, 5), 0x00FF00);
    bar->onThumbPressed(5, 5);
    EXPECT_EQ(pixelOf(thumb, 5, 5), 0x00FF00);
    bar->onThumbReleased(false);

    // Disabled: the disabled pictures, and none for the track when it has none.
    bar->setSkinPicture(SkinPicture::BackVerticalDisabled, Picture::fromBitmap(red));
    bar->setEnabledValue(false);
    EXPECT_EQ(pixelOf(bar->track(), 5, 60), 0x0000FF);
    bar->setEnabledValue(true);
    EXPECT_NE(pixelOf(bar->track(), 5, 60), 0x0000FF);
}

TEST(ScrollBarFaces, OtherStylesDrawNoPressedFaceButPaintPicturesOnMoves) {
    PropertyBag bag = test::verticalBag();
    bag.WriteProperty("Style", 5, 0);
    CountedBar bar(bag, 315, 1945);
    ScrollBarPart& up = bar->arrowButton(ScrollBar::ArrowUp);
    // Style 5 lays out with gradient faces.
    EXPECT_EQ(pixelOf(up, 1, 2), 0xD0D0D0);
    bar->onArrowPressed(ScrollBar::ArrowUp);
    EXPECT_EQ(pixelOf(up, 1, 2), 0xD0D0D0);
    bar->onArrowReleased(ScrollBar::ArrowUp, true); // no pictures: cleared
    EXPECT_NE(pixelOf(up, 1, 2), 0xD0D0D0);
}

} // namespace
} // namespace korvane
