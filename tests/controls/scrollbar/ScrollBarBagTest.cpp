/*
 * Checks how a bar's settings travel into and out of a PropertyBag. Writing leaves out a setting
 * that stands at its default, and reading gives a missing or unconvertible key its default, so the
 * two directions have to agree on the same defaults. The tests fill a bar or a bag, pass it
 * through one or both calls and compare the resulting settings. The key strings are part of the
 * stored format, which is why they are spelled out literally here.
 */
#include "ScrollBarFixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The colour goes in as the raw premultiplied pixel. Opaque values such as 0xFF00FF00 are the same
// in either form, and 0 gives a fully transparent picture that still has its size.
Picture solidPicture(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return Picture::fromBitmap(image);
}

TEST(ScrollBarBag, AnEmptyBagGivesTheDefaults) {
    ScrollBar bar;
    EXPECT_TRUE(bar.readProperties(PropertyBag()));
    const ScrollBarSettings& s = bar.settings();
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(s.minValue, 0);
    EXPECT_EQ(s.maxValue, 10);
    EXPECT_EQ(s.smallChange, 1);
    EXPECT_EQ(s.largeChange, 2);
    EXPECT_EQ(s.orientation, 0);
    EXPECT_EQ(s.style, 0);
    EXPECT_EQ(s.scrollInterval, 100);
    EXPECT_EQ(s.barBackColor, 0xC0C0C0);
    EXPECT_EQ(s.disabledBorderColor, 0x81BECB);
    EXPECT_EQ(s.scrollerGripColor, 0x404040);
    EXPECT_TRUE(s.buttonsVisible);
    EXPECT_TRUE(bar.isEnabled());
    for (const auto& picture : s.pictures)
        EXPECT_FALSE(picture.has_value());
    // With each setting at its default there is nothing to store, so the bag stays empty.
    PropertyBag written;
    bar.writeProperties(written);
    EXPECT_EQ(written.count(), 0);
}

TEST(ScrollBarBag, RoundTripKeepsEverySettingAndTheOddKeys) {
    ScrollBar source;
    // A bar set up this way takes its orientation from the first size it gets, so this call has to
    // come before Move. At 315 by 2000 the bar is taller than wide, and orientation 1 is what the
    // copy must read back.
    source.initProperties();
    source.Move(0, 0, 315, 2000);
    // The maximum is raised first because the value 20 lies above the default maximum of 10.
    source.setMaxValue(50);
    source.setValue(20);
    source.setSmallChange(3);
    source.setLargeChange(9);
    source.setStyle(1);
    source.setScrollInterval(250);
    source.setSetting(&ScrollBarSettings::buttonsBackColor, 0x123456);
    source.setSetting(&ScrollBarSettings::scrollerGripperStyle, 7);
    source.setSkinPicture(SkinPicture::ButtonBottomDisabled, solidPicture(4, 5, 0xFF00FF00));
    source.setSkinPicture(SkinPicture::BackVerticalDisabled, solidPicture(6, 7, 0xFFFF0000));
    source.setButtonsVisible(false);

    PropertyBag bag;
    source.writeProperties(bag);
    // The prefix belongs to the stored key of this one picture. Renaming a key on either side
    // would lose the picture from bags already written.
    EXPECT_TRUE(bag.contains("m_PicButtonBottom_DISABLED"));
    EXPECT_FALSE(bag.contains("PicButtonBottom_DISABLED"));
    EXPECT_TRUE(bag.contains("PicBackVerticalDiasabled"));
    EXPECT_TRUE(bag.contains("PicButtonTop_HOOVER")); // an empty picture object of a new bar
    EXPECT_FALSE(bag.contains("PicButtonTop_UP"));    // no picture
    EXPECT_FALSE(bag.contains("BackColor"));

    ScrollBar copy;
    EXPECT_TRUE(copy.readProperties(bag));
    const ScrollBarSettings& s = copy.settings();
    EXPECT_EQ(s.orientation, 1);
    EXPECT_EQ(s.maxValue, 50);
    EXPECT_EQ(s.value, 20);
    EXPECT_EQ(s.smallChange, 3);
    EXPECT_EQ(s.largeChange, 9);
    EXPECT_EQ(s.style, 1);
    EXPECT_EQ(s.scrollInterval, 250);
    EXPECT_EQ(s.buttonsBackColor, 0x123456);
    EXPECT_EQ(s.scrollerGripperStyle, 7);
    EXPECT_FALSE(s.buttonsVisible);
    // The two pictures differ in size, 4 by 5 and 6 by 7, so a height of 5 here and a width of 6
    // below show that they were not swapped. The ASSERT ends the test before an empty optional is
    // dereferenced.
    ASSERT_TRUE(s.picture(SkinPicture::ButtonBottomDisabled));
    EXPECT_EQ(s.picture(SkinPicture::ButtonBottomDisabled)->pixelHeight(), 5);
    ASSERT_TRUE(s.picture(SkinPicture::BackVerticalDisabled));
    EXPECT_EQ(s.picture(SkinPicture::BackVerticalDisabled)->pixelWidth(), 6);
    // An empty picture object and no picture at all are different states, and both must survive
    // the trip.
    ASSERT_TRUE(s.picture(SkinPicture::ButtonTopHover));
    EXPECT_EQ(s.picture(SkinPicture::ButtonTopHover)->Type(), Picture::None);
    EXPECT_FALSE(s.picture(SkinPicture::ButtonTopUp));
    EXPECT_EQ(copy.repeatTimer(ScrollBar::ArrowDown).Interval(), 250);

    // Writing the copy must give as many keys as the source gave; only the count is compared, not
    // the values.
    PropertyBag again;
    copy.writeProperties(again);
    EXPECT_EQ(again.count(), bag.count());
}

TEST(ScrollBarBag, KeysAreReadWithoutRegardToCase) {
    PropertyBag bag;
    // Each stored number differs from the default beside it, so a key that was not matched would
    // show up as 0, 10 or 1.
    bag.WriteProperty("orientation", 1, 0);
    bag.WriteProperty("maxvalue", 40, 10);
    bag.WriteProperty("SMALLCHANGE", 4, 1);
    bag.WriteProperty("m_picbuttonbottom_disabled", QVariant::fromValue(solidPicture(2, 3, 0)));
    ScrollBar bar;
    bar.readProperties(bag);
    EXPECT_EQ(bar.Orientation(), 1);
    EXPECT_EQ(bar.MaxValue(), 40);
    EXPECT_EQ(bar.SmallChange(), 4);
    EXPECT_TRUE(bar.skinPicture(SkinPicture::ButtonBottomDisabled));
}

TEST(ScrollBarBag, StoredValuesSkipTheLetChecks) {
    PropertyBag bag;
    bag.WriteProperty("SmallChange", 0, 1);
    bag.WriteProperty("Locked", true, false);
    test::CountedBar bar(bag, 1945, 315);
    EXPECT_EQ(bar->SmallChange(), 0);
    EXPECT_EQ(bar.changes, 0); // reading raises no event
    // Locked with Enabled: the window takes no input, the look stays enabled.
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(bar->Enabled());
    // The handler is called directly, so the window's disabled state does not hold it back. The
    // step adds 0, which leaves the value at 0 but still raises one Change.
    bar->onArrowClicked(ScrollBar::ArrowRight);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(bar.changes, 1);
    // Locked set later changes nothing else.
    bar->setLocked(false);
    EXPECT_FALSE(bar->isEnabled());
}

TEST(ScrollBarBag, AValueThatDoesNotConvertReadsAsItsDefault) {
    PropertyBag bag;
    bag.WriteProperty("MaxValue", "many", 10);
    bag.WriteProperty("SmallChange", 5, 1);
    bag.WriteProperty("PicButtonTop_UP", 42);
    ScrollBar bar;
    // The result is false once a value fails to convert, yet the bar is filled all the same:
    // failed keys get their defaults and the others their stored values.
    EXPECT_FALSE(bar.readProperties(bag));
    EXPECT_EQ(bar.MaxValue(), 10);
    EXPECT_EQ(bar.SmallChange(), 5); // later keys are still read
    EXPECT_FALSE(bar.skinPicture(SkinPicture::ButtonTopUp));
}

} // namespace
} // namespace korvane
