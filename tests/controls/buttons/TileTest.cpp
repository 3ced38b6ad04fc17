/*
 * Checks a tile put together from a background, an icon, a caption label and an overlay, by
 * reading the places and properties of these parts. Value picks the layout, Move sets the size in
 * twips, and ref is called after both, before the parts are measured. Pointer events come in
 * through the overlay and go out as the tile's own events, which the fixture logs. The remaining
 * tests follow settings into a property bag and back, with what is left out, refused or replaced
 * on the way.
 */
#include "controls/buttons/Tile.h"

#include "controls/pictures/AlphaPicture.h"
#include "controls/pictures/AlphaShape.h"
#include "toolkit/Label.h"
#include "toolkit/PropertyBag.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class TileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.resize(600, 300);
        tile = new Tile(&host);
        host.show();
        tile->events().Click = [this] { log << "Click"; };
        tile->tileEvents().MouseEnter = [this] { log << "MouseEnter"; };
    }
    QWidget host;
    Tile* tile = nullptr;
    QStringList log;
};

struct LayoutCase {
    const char* name;
    // The tile's Value: 0 gives the small icon beside the caption, 1 and 2 the icon over the whole
    // tile.
    int16_t flag;
    float height;
    QRectF icon; // left, top, width, height in twips
    int scaleMethod;
};

class TileLayoutTest : public TileTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TileLayoutTest, PlacesIconCaptionAndOverlay) {
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(tile->setValue(c.flag));
    tile->Move(0, 0, 4800, c.height);
    tile->ref();
    EXPECT_EQ(tile->background().Width(), 4800);
    EXPECT_EQ(tile->overlay().Height(), c.height);
    EXPECT_EQ(QRectF(tile->icon().Left(), tile->icon().Top(), tile->icon().Width(),
                     tile->icon().Height()),
              c.icon);
    EXPECT_EQ(tile->icon().ScaleMethod(), c.scaleMethod);
    EXPECT_EQ(tile->icon().Opacity(), 90);
    const Label& caption = tile->captionLabel();
    EXPECT_FLOAT_EQ(caption.Top(), c.height / 2 - caption.Height() / 2);
    // Small icon: its left 240, its width 1575 and a gap of 100 put the caption at 1915. Otherwise
    // the caption is centred on 4800 / 2 = 2400.
    const float left = c.flag == 0 ? 240 + 1575 + 100 : 2400 - caption.Width() / 2;
    EXPECT_FLOAT_EQ(caption.Left(), left);
}

// The small icon keeps its size and is centred in height: (1575 - 1335) / 2 = 120. On a tile of
// 1035 the same sum is (1035 - 1335) / 2 = -150, so it sticks out at the top and bottom and is not
// shrunk.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TileLayoutTest,
    ::testing::Values(LayoutCase{"SmallIcon", 0, 1575, QRectF(240, 120, 1575, 1335), 0},
                      LayoutCase{"BigIcon", 1, 1575, QRectF(0, 0, 4800, 1575), 1},
                      LayoutCase{"GreyFlagIsBig", 2, 1575, QRectF(0, 0, 4800, 1575), 1},
                      LayoutCase{"LowTileOverhangs", 0, 1035, QRectF(240, -150, 1575, 1335), 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(TileTest, ASmallIconIsCentredInItsBox) {
    // A 64 x 64 blue icon fits the small-icon box (16, 8, 105 x 89 pixels) at 89 x 89, centred
    // across it: from x 24 to 112.
    QTemporaryDir dir;
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    const QString path = dir.filePath("icon.png");
    ASSERT_TRUE(image.save(path));
    ASSERT_TRUE(tile->setValue(0));
    tile->Move(0, 0, 4800, 1575);
    ASSERT_TRUE(tile->LoadImage_FromFile(path));
    tile->ref();
    const QImage shot = tile->grab().toImage();
    // Row 50 crosses the icon, whose box covers rows 8 to 96. The limits are loose because the
    // icon is drawn at an opacity of 90 and some ground mixes into the blue.
    const auto icon = [&](int x) {
        const QColor c = shot.pixelColor(x, 50);
        return c.blue() > 150 && c.red() < 100;
    };
    EXPECT_FALSE(icon(20)) << "left of the icon: the box's margin";
    EXPECT_TRUE(icon(26));
    EXPECT_TRUE(icon(110));
    EXPECT_FALSE(icon(116));
}

TEST_F(TileTest, OnlyTheCaptionShowsText) {
    tile->setCaption(QStringLiteral("Music"));
    EXPECT_EQ(tile->captionLabel().Caption(), QStringLiteral("Music"));
    EXPECT_TRUE(tile->icon().Caption().isEmpty());
    EXPECT_TRUE(tile->overlay().Caption().isEmpty());
}

// Only 0, 1 and 2 are taken. A refusal returns false and keeps the old value, by the setter and by
// name alike.
TEST_F(TileTest, ValueRefusesOtherThanThreeStates) {
    EXPECT_FALSE(tile->setValue(3));
    EXPECT_FALSE(tile->letProperty("Value", 7));
    EXPECT_EQ(tile->Value(), 0);
}

TEST_F(TileTest, HoverRestoresTheFillStyleItHadBefore) {
    ASSERT_TRUE(tile->setFillStyle(12));
    tile->onOverlayEnter();
    EXPECT_EQ(tile->background().FillStyle(), Tile::kHoverFillStyle);
    // Hovering changes the background alone; the tile goes on reporting 12, so a save during a
    // hover would not store the hover style.
    EXPECT_EQ(tile->FillStyle(), 12);
    EXPECT_FLOAT_EQ(tile->icon().IntensityOffset(), 5);
    tile->overlay().raiseClick();
    tile->onOverlayExit();
    EXPECT_EQ(tile->background().FillStyle(), 12);
    EXPECT_FLOAT_EQ(tile->icon().IntensityOffset(), 0);
    EXPECT_EQ(log, QStringList({"MouseEnter", "Click"}));
}

TEST_F(TileTest, TooltipKeepsTheLastTextThatWasNotEmpty) {
    tile->settot(QStringLiteral("first"));
    tile->settot(QString());
    EXPECT_EQ(tile->overlay().ToolTipText(), QStringLiteral("first"));
}

// The values set here equal the defaults, which is why their keys must be missing from the bag.
TEST_F(TileTest, DefaultsAreNotStoredButFontFaceAndSizeAlwaysAre) {
    tile->setCaption(QStringLiteral("Label1"));
    tile->setBorderTransparency(60);
    // The number is above the largest int32_t, hence the cast; it is kept as a negative value with
    // the same bits.
    tile->setBorderColor(int32_t(0x80000008));
    tile->setFillColor(255);
    StdFont font;
    font.setName(QStringLiteral("Arial"));
    font.setSize(10);
    tile->setFont(font);
    PropertyBag bag;
    tile->writeProperties(bag);
    for (const char* key : {"Caption", "FillStyle", "FillColor", "BorderTransparency",
                            "BorderColor", "Shape", "Enabled"})
        EXPECT_FALSE(bag.contains(key)) << key;
    EXPECT_EQ(bag.ReadProperty("fontname").toString(), QStringLiteral("Arial"));
    EXPECT_FLOAT_EQ(bag.ReadProperty("FontSize").toFloat(), 10);
    // The default is 60, so 0 counts as a change and is stored.
    tile->setBorderTransparency(0);
    tile->writeProperties(bag);
    EXPECT_TRUE(bag.contains("BorderTransparency"));
}

TEST_F(TileTest, BagRoundTripOfKeptAndChildSettings) {
    ASSERT_TRUE(tile->letProperty("Shape", 3));
    ASSERT_TRUE(tile->letProperty("PolygonAngle", 22.5));
    ASSERT_TRUE(tile->letProperty("BackStyle", 1));
    tile->setBackColor(0x123456);
    tile->setCaption(QStringLiteral("Music"));
    tile->setValue(1);
    tile->settot(QStringLiteral("tip"));
    PropertyBag bag;
    tile->writeProperties(bag);
    Tile copy(&host);
    ASSERT_TRUE(copy.readProperties(bag));
    EXPECT_EQ(copy.getProperty("Shape")->toInt(), 3);
    EXPECT_FLOAT_EQ(copy.getProperty("PolygonAngle")->toFloat(), 22.5f);
    // Written as "BackStyle" and read as "backstyle": property names are matched without regard to
    // case.
    EXPECT_EQ(copy.getProperty("backstyle")->toInt(), 1);
    EXPECT_EQ(copy.BackColor(), 0x123456);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Music"));
    EXPECT_EQ(copy.Value(), 1);
    EXPECT_EQ(copy.tot(), QStringLiteral("tip"));
    EXPECT_EQ(copy.Font(), tile->Font());
}

// The tile reads keys in an order of its own. BackStyle comes before Caption there, so its failure
// leaves the caption unread although the bag was given the caption first.
TEST_F(TileTest, ReadingStopsAtARefusedKey) {
    PropertyBag bag;
    bag.WriteProperty("Caption", QStringLiteral("Before"));
    bag.WriteProperty("BackStyle", 70000); // too large for a 16-bit key
    EXPECT_FALSE(tile->readProperties(bag));
    EXPECT_EQ(tile->Caption(), QStringLiteral("Label1")); // the caption comes after it
    PropertyBag outOfRange;
    outOfRange.WriteProperty("backcolor", 0x00FF00);
    // Unlike a number too large for its type, a style out of range does not end the reading; the
    // background keeps its normal style.
    outOfRange.WriteProperty("FillStyle", 99); // ignored by the background, reading goes on
    EXPECT_TRUE(tile->readProperties(outOfRange));
    EXPECT_EQ(tile->BackColor(), 0x00FF00);
    EXPECT_EQ(tile->FillStyle(), Tile::kNormalFillStyle);
}

// Without a "Font" key the name and size in the bag have no effect on the result. With one, that
// font wins, though Tahoma and 14 are still in the bag.
TEST_F(TileTest, FontKeyReplacesTheSingleFontKeys) {
    PropertyBag bag;
    bag.WriteProperty("FontName", QStringLiteral("Tahoma"));
    bag.WriteProperty("FontSize", 14.0f);
    ASSERT_TRUE(tile->readProperties(bag));
    EXPECT_EQ(tile->Font(), StdFont()); // no "Font": the container's font
    StdFont arial;
    arial.setName(QStringLiteral("Arial"));
    arial.setSize(9);
    bag.WriteProperty("Font", QVariant::fromValue(arial));
    ASSERT_TRUE(tile->readProperties(bag));
    EXPECT_EQ(tile->Font(), arial);
}

} // namespace
} // namespace korvane
