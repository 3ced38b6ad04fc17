#include "ScrollBarFixture.h"

#include "toolkit/Twips.h"

#include <QImage>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::CountedBar;

bool shown(const ScrollBarPart& part) {
    return !part.isHidden();
}

TEST(ScrollBarLayout, ANewBarTakesItsOrientationFromItsProportions) {
    struct Case {
        float width, height;
        int32_t orientation;
        float newWidth, newHeight;
    };
    const Case cases[] = {
        {2000, 300, 0, 2000, 315},
        {300, 300, 1, 315, 300},
        {300, 2000, 1, 315, 2000},
    };
    for (const Case& c : cases) {
        ScrollBar bar;
        bar.initProperties();
        bar.Move(0, 0, c.width, c.height);
        EXPECT_EQ(bar.Orientation(), c.orientation) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(bar.Width(), c.newWidth);
        EXPECT_FLOAT_EQ(bar.Height(), c.newHeight);
        // Only the first layout detects: a later size keeps the orientation.
        bar.Move(0, 0, 5000, 315);
        EXPECT_EQ(bar.Orientation(), c.orientation);
    }
    // A bar read from a bag never detects: an empty bag is horizontal whatever its shape.
    ScrollBar stored;
    stored.readProperties(PropertyBag());
    stored.Move(0, 0, 300, 2000);
    EXPECT_EQ(stored.Orientation(), 0);
    EXPECT_FLOAT_EQ(stored.Width(), 300);
}

TEST(ScrollBarLayout, ButtonAndThumbLengthsAndPlaces) {
    struct Case {
        float height;
        bool buttonsVisible;
        float buttonLength, upTop, downTop, travelStart, travelEnd;
    };
    const Case cases[] = {
        {3000, true, 315, 0, 2685, 315, 2370}, {900, true, 300, 0, 600, 300, 300},
        {945, true, 315, 0, 630, 315, 315},    {946, true, 315, 0, 631, 315, 316},
        {1945, true, 315, 0, 1630, 315, 1315}, {1945, false, 315, -315, 1945, 0, 1630},
    };
    for (const Case& c : cases) {
        PropertyBag bag = test::verticalBag();
        bag.WriteProperty("ButtonsVisible", c.buttonsVisible, true);
        CountedBar bar(bag, 315, c.height);
        const ScrollBarPart& up = bar->arrowButton(ScrollBar::ArrowUp);
        const ScrollBarPart& down = bar->arrowButton(ScrollBar::ArrowDown);
        EXPECT_FLOAT_EQ(up.partHeight(), c.buttonLength) << c.height;
        EXPECT_FLOAT_EQ(down.partHeight(), c.buttonLength) << c.height;
        EXPECT_FLOAT_EQ(bar->thumb().partHeight(), c.buttonLength) << c.height;
        EXPECT_FLOAT_EQ(up.partWidth(), 315);
        EXPECT_FLOAT_EQ(bar->thumb().partWidth(), 315);
        EXPECT_FLOAT_EQ(up.top(), c.upTop) << c.height;
        EXPECT_FLOAT_EQ(down.top(), c.downTop) << c.height;
        EXPECT_FLOAT_EQ(bar->thumb().top(), c.travelStart) << c.height;
        bar->setValue(10);
        EXPECT_FLOAT_EQ(bar->thumb().top(), c.travelEnd) << c.height;
        EXPECT_FLOAT_EQ(bar->thumb().left(), 0);
        EXPECT_FLOAT_EQ(bar->track().partHeight(), c.height);
        // In the drawn looks the orientation's two buttons are shown, outside the bar or not.
        EXPECT_TRUE(shown(up));
        EXPECT_TRUE(shown(down));
        EXPECT_FALSE(shown(bar->arrowButton(ScrollBar::ArrowLeft)));
    }
}

TEST(ScrollBarLayout, HiddenButtonsOfAHorizontalBarSitOutsideCentredAcross) {
    PropertyBag bag;
    bag.WriteProperty("ButtonsVisible", false, true);
    CountedBar bar(bag, 3000, 400);
    const ScrollBarPart& left = bar->arrowButton(ScrollBar::ArrowLeft);
    const ScrollBarPart& right = bar->arrowButton(ScrollBar::ArrowRight);
    EXPECT_FLOAT_EQ(left.left(), -315);
    EXPECT_FLOAT_EQ(right.left(), 3000);
    EXPECT_FLOAT_EQ(left.top(), 0); // as thick as the bar
    EXPECT_FLOAT_EQ(bar->thumb().left(), 0);
    // An orientation other than 0 and 1 lays out as horizontal.
    PropertyBag other;
    other.WriteProperty("Orientation", 2, 0);
    CountedBar odd(other, 3000, 315);
    EXPECT_FLOAT_EQ(odd->arrowButton(ScrollBar::ArrowRight).left(), 2685);
    EXPECT_FLOAT_EQ(odd->thumb().left(), 315);
}

TEST(ScrollBarLayout, ShowButtonsFollowsOrientationAndButtonsVisible) {
    struct Case {
        int32_t orientation;
        bool buttonsVisible;
        int32_t style;
        bool up, left;
    };
    const Case cases[] = {
        {1, true, 2, true, false},   {0, true, 2, false, true}, {2, true, 2, false, false},
        {1, false, 2, false, false}, {2, true, 0, false, true}, {1, false, 0, true, false},
    };
    for (const Case& c : cases) {
        PropertyBag bag;
        bag.WriteProperty("Orientation", c.orientation, 0);
        bag.WriteProperty("ButtonsVisible", c.buttonsVisible, true);
        bag.WriteProperty("Style", c.style, 0);
        CountedBar bar(bag, 1000, 1000);
        EXPECT_EQ(shown(bar->arrowButton(ScrollBar::ArrowUp)), c.up) << c.orientation;
        EXPECT_EQ(shown(bar->arrowButton(ScrollBar::ArrowDown)), c.up) << c.orientation;
        EXPECT_EQ(shown(bar->arrowButton(ScrollBar::ArrowLeft)), c.left) << c.orientation;
        EXPECT_EQ(shown(bar->arrowButton(ScrollBar::ArrowRight)), c.left) << c.orientation;
        EXPECT_TRUE(shown(bar->thumb()));
    }
}

TEST(ScrollBarLayout, AWindowSizedDirectlyIsLaidOutForThatSize) {
    // A containing list places its bar's window in pixels, while hidden or shown; the bar takes
    // that place and size into its twips and lays out for it, in time for its first showing.
    QWidget holder;
    holder.resize(200, 200);
    auto* bar = new ScrollBar(&holder);
    bar->readProperties(test::verticalBag());
    bar->hide();
    bar->setGeometry(100, 5, 22, 80);
    bar->setMaxValue(40);
    EXPECT_FLOAT_EQ(bar->Left(), 1500);
    EXPECT_FLOAT_EQ(bar->Top(), 75);
    EXPECT_FLOAT_EQ(bar->Width(), 330);
    EXPECT_FLOAT_EQ(bar->Height(), 1200);
    holder.show();
    bar->show();
    EXPECT_EQ(bar->track().geometry(), QRect(0, 0, 22, 80));
    EXPECT_EQ(bar->arrowButton(ScrollBar::ArrowUp).geometry(), QRect(0, 0, 22, 21));
    EXPECT_EQ(bar->arrowButton(ScrollBar::ArrowDown).geometry(), QRect(0, 59, 22, 21));
    EXPECT_EQ(bar->thumb().geometry(), QRect(0, 21, 22, 21));

    // Resized while shown: laid out again at once.
    bar->resize(22, 120);
    EXPECT_FLOAT_EQ(bar->Height(), 1800);
    EXPECT_EQ(bar->arrowButton(ScrollBar::ArrowDown).geometry(), QRect(0, 99, 22, 21));
    bar->setValue(40);
    EXPECT_EQ(bar->thumb().geometry(), QRect(0, 78, 22, 21));

    // A twips size that lands on the window's pixels keeps its exact twips.
    bar->Move(0, 0, 317, 1207);
    bar->resize(bar->size());
    EXPECT_FLOAT_EQ(bar->Width(), 317);
    EXPECT_FLOAT_EQ(bar->Height(), 1207);
}

// A bar given an absurd size lays its parts out for the size its window has, so no part's window
// or picture is larger than a control can be: a track of 300,000 twips square asked for 1.6 GB.
TEST(ScrollBarLayout, AbsurdSizesLeaveEveryPartWithinTheLargestControl) {
    for (const float twips : {300000.0f, 15000000.0f}) {
        ScrollBar bar;
        bar.readProperties(test::verticalBag());
        bar.Move(0, 0, twips, twips);
        const ScrollBarPart* parts[] = {&bar.track(), &bar.thumb(),
                                        &bar.arrowButton(ScrollBar::ArrowUp),
                                        &bar.arrowButton(ScrollBar::ArrowDown)};
        for (const ScrollBarPart* part : parts) {
            EXPECT_LE(part->width(), Twips::kMaxSide) << twips;
            EXPECT_LE(part->height(), Twips::kMaxSide) << twips;
            EXPECT_LE(part->face().width(), Twips::kMaxSide) << twips;
            EXPECT_LE(part->face().height(), Twips::kMaxSide) << twips;
        }
    }
}

TEST(ScrollBarLayout, TurningTheBarSwapsItsExtent) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    bar->setOrientation(0);
    EXPECT_FLOAT_EQ(bar->Width(), 1945);
    EXPECT_FLOAT_EQ(bar->Height(), 315);
    EXPECT_FLOAT_EQ(bar->arrowButton(ScrollBar::ArrowRight).left(), 1630);
    bar->setOrientation(0); // unchanged: no swap
    EXPECT_FLOAT_EQ(bar->Width(), 1945);
    // Late-bound sizes lay the bar out as well.
    EXPECT_TRUE(bar->letProperty("Width", 3000));
    EXPECT_FLOAT_EQ(bar->arrowButton(ScrollBar::ArrowRight).left(), 2685);
}

TEST(ScrollBarLayout, SkinButtonsTakeTheirPicturesReportedSize) {
    QImage pixels(16, 16, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::red);
    const Picture sixteen = Picture::fromBitmap(pixels);
    ASSERT_EQ(sixteen.Height(), 423);
    QImage thumbPixels(21, 30, QImage::Format_ARGB32_Premultiplied);
    thumbPixels.fill(Qt::blue);

    PropertyBag bag = test::verticalBag();
    bag.WriteProperty("Style", 2, 0);
    CountedBar bar(bag, 315, 3000);
    EXPECT_FLOAT_EQ(bar->thumb().partHeight(), 315); // no picture measured yet
    bar->setSkinPicture(SkinPicture::ButtonTopUp, sixteen);
    EXPECT_FLOAT_EQ(bar->arrowButton(ScrollBar::ArrowUp).partHeight(), 315);
    bar->setSetting(&ScrollBarSettings::buttonsHeightMax, 1000);
    EXPECT_FLOAT_EQ(bar->arrowButton(ScrollBar::ArrowUp).partHeight(), 423);
    // No picture for the down button leaves its length.
    EXPECT_FLOAT_EQ(bar->arrowButton(ScrollBar::ArrowDown).partHeight(), 315);
    bar->setSkinPicture(SkinPicture::ScrollerVerticalUp, Picture::fromBitmap(thumbPixels));
    EXPECT_FLOAT_EQ(bar->thumb().partHeight(), 450);
    bar->setSkinPicture(SkinPicture::ScrollerVerticalUp, std::nullopt);
    EXPECT_FLOAT_EQ(bar->thumb().partHeight(), 450);
}

} // namespace
} // namespace korvane
