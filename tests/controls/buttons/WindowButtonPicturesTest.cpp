/*
 * Checks how pictures get onto a button: first the pixel rules of drawMaskedPicture on tiny
 * images, then which picture a look shows and where, and last that pictures and their flags pass
 * through a PropertyBag. The pictures are of one solid colour, so a single probed pixel can tell
 * which picture was drawn, how its colour was changed and where its edge lies.
 */
#include "WindowButtonFaceHost.h"

#include "toolkit/PropertyBag.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace korvane {
namespace {

using namespace window_button_test;

// Red is in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kUnder = 0x303030;

// The colour is split into channels because QColor takes red first, while the value holds red in
// its low byte.
QImage filled(QSize size, int32_t colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(ColourKit::red(colour), ColourKit::green(colour), ColourKit::blue(colour)));
    return image;
}

// One pixel of a picture drawn over one pixel of a target.
struct MaskedCase {
    const char* label;
    int32_t picture;
    WindowButton::MaskedDrawing how;
    int32_t expected;
};

void PrintTo(const MaskedCase& c, std::ostream* os) {
    *os << c.label;
}

// For skip and brush, -1 switches the rule off; it can't be mistaken for a colour, since those are
// not negative. The mask colour by itself leaves nothing out: with skip at -1 a kFace pixel is
// still expected to be drawn.
WindowButton::MaskedDrawing drawing(int32_t skip, int32_t brush, bool darkOnly, bool grey,
                                    bool blend) {
    WindowButton::MaskedDrawing how;
    how.maskColour = kFace;
    how.skipColour = skip;
    how.brush = brush;
    how.darkOnly = darkOnly;
    how.greyscale = grey;
    how.blend = blend;
    return how;
}

class WindowButtonMaskedPicture : public ::testing::TestWithParam<MaskedCase> {};

TEST_P(WindowButtonMaskedPicture, TreatsEachPixelByItsRule) {
    const MaskedCase& c = GetParam();
    // The target is larger than the picture, so drawing that spills over its one pixel can be
    // seen.
    QImage target = filled({3, 3}, kUnder);
    WindowButton::drawMaskedPicture(target, {1, 1}, {1, 1}, filled({1, 1}, c.picture), c.how);
    EXPECT_EQ(colourAt(target, 1, 1), c.expected);
    EXPECT_EQ(colourAt(target, 0, 0), kUnder) << "nothing outside the picture's area";
}

// Blending takes two thirds of the picture and one third of the target: red is (2 * 255 + 48) / 3
// = 186 = 0xBA, green and blue are 48 / 3 = 16 = 0x10. The greys fit weights of 0.30, 0.59 and
// 0.11 with each product rounded by itself: red gives 76.5, rounded to 76 = 0x4C, and white gives
// 76 + 150 + 28 = 254 = 0xFE.
const MaskedCase kMasked[] = {
    {"plain", kRed, drawing(-1, -1, false, false, false), kRed},
    {"mask_colour_left_out", kFace, drawing(kFace, -1, false, false, false), kUnder},
    {"mask_colour_drawn_without_mask", kFace, drawing(-1, -1, false, false, false), kFace},
    {"grey_of_red_rounds_half_to_even", kRed, drawing(-1, -1, false, true, false), 0x4C4C4C},
    {"grey_of_white", 0xFFFFFF, drawing(-1, -1, false, true, false), 0xFEFEFE},
    {"grey_of_black", 0x000000, drawing(-1, -1, false, true, false), 0x000000},
    {"blend_two_thirds_picture", kRed, drawing(-1, -1, false, false, true), 0x1010BA},
    {"silhouette", 0xFFFFFF, drawing(-1, kShadow, false, false, false), kShadow},
    {"dark_only_skips_light_pixels", 0xFFFFFF, drawing(-1, kShadow, true, false, false), kUnder},
    {"dark_only_takes_dark_pixels", kRed, drawing(-1, kShadow, true, false, false), kShadow},
};

INSTANTIATE_TEST_SUITE_P(Pixels, WindowButtonMaskedPicture, ::testing::ValuesIn(kMasked),
                         [](const auto& info) { return std::string(info.param.label); });

// Covers three ways of having nothing to draw: a width of zero, an area beyond the right and
// bottom edges, and an area that ends at (-2, -2), before the first pixel.
TEST(WindowButtonMaskedPicture, EmptySizeOrAreaOutsideDrawsNothing) {
    QImage target = filled({4, 4}, kUnder);
    // QImage shares its data until one copy is written to, so this copy keeps the old pixels even
    // if a call changes target.
    const QImage before = target;
    const auto how = drawing(-1, -1, false, false, false);
    WindowButton::drawMaskedPicture(target, {0, 0}, {0, 3}, filled({3, 3}, kRed), how);
    WindowButton::drawMaskedPicture(target, {10, 10}, {3, 3}, filled({3, 3}, kRed), how);
    WindowButton::drawMaskedPicture(target, {-3, -3}, {2, 2}, filled({2, 2}, kRed), how);
    EXPECT_EQ(target, before);
}

struct PictureCase {
    const char* label;
    int type;
    Look look;
    bool normal;
    // The hover picture depends on the normal one: given alone, it is expected not to appear at
    // all.
    bool over;
    bool greyscale;
    std::vector<std::pair<QPoint, int32_t>> probes;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.label;
}

class WindowButtonPictures : public ::testing::TestWithParam<PictureCase> {};

// A red 6 × 6 normal picture and a blue hover picture on a 40 × 20 button without caption: the
// picture's place is (17, 7).
TEST_P(WindowButtonPictures, DrawsTheRightPictureAtTheRightPlace) {
    const PictureCase& c = GetParam();
    FaceHost face(c.type);
    if (c.over) face.button->setPictureOver(Picture::fromBitmap(filled({6, 6}, kBlue)));
    if (c.normal) face.button->setPictureNormal(Picture::fromBitmap(filled({6, 6}, kRed)));
    face.button->setUseGreyscale(c.greyscale);
    face.show(c.look);
    for (const auto& [at, colour] : c.probes)
        EXPECT_EQ(face.at(at.x(), at.y()), colour) << "pixel (" << at.x() << ", " << at.y() << ")";
}

// The picture covers columns 17 to 22 and rows 7 to 12, since (40 - 6) / 2 = 17 and (20 - 6) / 2 =
// 7. Moved by one when pressed, it ends at (23, 13): that pixel turns red and (17, 7) shows the
// face again. In style 9 the hover lifts it to (16, 6) and leaves a shadow that reaches (23, 13).
// Blended over kFace, red becomes (2 * 255 + 192) / 3 = 234 = 0xEA and the other channels 192 / 3
// = 64 = 0x40.
const PictureCase kPictures[] = {
    {"up", 7, Look::Up, true, false, false, {{{17, 7}, kRed}, {{16, 7}, kFace}}},
    {"up_greyscale", 7, Look::Up, true, false, true, {{{17, 7}, 0x4C4C4C}}},
    {"up_blended_in_flat_highlight", 9, Look::Up, true, false, false, {{{17, 7}, 0x4040EA}}},
    {"hover_picture", 7, Look::Over, true, true, false, {{{17, 7}, kBlue}}},
    {"hover_without_hover_picture", 7, Look::Over, true, false, false, {{{17, 7}, kRed}}},
    {"hover_lifts_in_flat_highlight",
     9,
     Look::Over,
     true,
     true,
     false,
     {{{16, 6}, kRed}, {{23, 13}, kShadow}}},
    {"down_moves_by_one", 7, Look::Down, true, false, false, {{{17, 7}, kFace}, {{23, 13}, kRed}}},
    {"down_hover_picture_moves", 7, Look::Down, true, true, false, {{{23, 13}, kBlue}}},
    {"down_hover_picture_stays_in_flat_framed",
     5,
     Look::Down,
     true,
     true,
     false,
     {{{17, 7}, kBlue}, {{23, 13}, 0x909090}}},
    {"hover_picture_alone_is_never_drawn", 7, Look::Over, false, true, false, {{{17, 7}, kFace}}},
    {"disabled_etched",
     7,
     Look::Disabled,
     true,
     false,
     false,
     {{{17, 7}, kShadow}, {{23, 13}, kHigh}}},
    {"disabled_grey_in_framed_gradient",
     3,
     Look::Disabled,
     true,
     false,
     false,
     {{{23, 13}, 0x4C4C4C}}},
    {"disabled_flat_silhouette", 6, Look::Disabled, true, false, false, {{{17, 7}, kShadow}}},
};

INSTANTIATE_TEST_SUITE_P(Looks, WindowButtonPictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.label); });

// The second button gets its settings from the bag alone. The sides of the picture differ, so a
// swap of width and height would be noticed, and the hover picture, which was not set, has to come
// back as None instead of taking over the normal one.
TEST(WindowButtonPictures, PicturesSurviveThePropertyBag) {
    WindowButton first;
    first.setPictureNormal(Picture::fromBitmap(filled({12, 10}, kRed)));
    first.setUseMaskColor(false);
    first.setUseGreyscale(true);
    PropertyBag bag;
    first.WriteProperties(bag);
    WindowButton second;
    second.ReadProperties(bag);
    EXPECT_EQ(second.pictureSize(), QSize(12, 10));
    EXPECT_FALSE(second.UseMaskColor());
    EXPECT_TRUE(second.UseGreyscale());
    EXPECT_EQ(second.PictureOver().Type(), Picture::None);
}

} // namespace
} // namespace korvane
