/*
 * Checks what a button paints in each style by comparing single pixels of its face with known
 * colours. Tables of cases drive the parametrised tests for edges and fills, the focus mark and
 * the caption, while plain tests cover the gradient rows and two frame details. Where a test
 * chooses a look, it sets the properties first and calls FaceHost::show() afterwards, because the
 * pixels read are those of the last drawing.
 */
#include "WindowButtonFaceHost.h"

#include <QFont>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace korvane {
namespace {

using namespace window_button_test;

// Coordinates count from the top left corner of the face. On the 40 by 20 face column 39 is the
// last, so (39, 5) lies on the outer right edge, (38, 5) on the line inside it and (20, 10) in the
// middle of the fill.
struct Probe {
    int x, y;
    int32_t colour;
};

struct FaceCase {
    // Becomes part of the test's name, so it has to be unique within its table and may hold only
    // letters, digits and underscores.
    const char* label;
    int type;
    Look look;
    bool isDefault;
    std::vector<Probe> probes;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// FaceCase. Without it a failing case would be reported as a dump of bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.label;
}

class WindowButtonFace : public ::testing::TestWithParam<FaceCase> {};

// A few telling pixels identify a style and its state. In style 1, for example, column 1 is kHigh
// and column 38 kShadow when up; the two change places when down, while column 0 stays kDark.
TEST_P(WindowButtonFace, PaintsTheStylesOwnEdgesAndFills) {
    const FaceCase& c = GetParam();
    FaceHost face(c.type);
    // Comes before show() so that the look is drawn with the default frame. In style 2 this turns
    // column 0 from kHigh to kDark and moves the kHigh line in to column 1.
    face.button->setDisplayedAsDefault(c.isDefault);
    face.show(c.look);
    for (const Probe& probe : c.probes)
        EXPECT_EQ(face.at(probe.x, probe.y), probe.colour)
            << "pixel (" << probe.x << ", " << probe.y << ") of style " << c.type << " "
            << lookName(c.look);
}

// Gradient rows of style 3 (base 0xF0F0F0, blue proportional) and style 14 (from the highlight)
// at 20 pixels high; the frames, corners and outline colours each style alone uses.
const FaceCase kFaces[] = {
    {"DoubleBevel_up", 1, Look::Up, false, {{0, 5, kDark}, {1, 5, kHigh}, {38, 5, kShadow}}},
    {"DoubleBevel_down", 1, Look::Down, false, {{0, 5, kDark}, {1, 5, kShadow}, {38, 5, kHigh}}},
    {"DefaultAware_up", 2, Look::Up, false, {{0, 5, kHigh}, {1, 5, kLight}, {39, 5, kDark}}},
    {"DefaultAware_down", 2, Look::Down, false, {{0, 5, kDark}, {1, 5, kShadow}, {38, 5, kLight}}},
    {"DefaultAware_default_up",
     2,
     Look::Up,
     true,
     {{0, 5, kDark}, {1, 5, kHigh}, {2, 5, kLight}, {38, 5, kDark}}},
    {"DefaultAware_default_down", 2, Look::Down, true, {{0, 5, kDark}, {1, 5, kShadow}}},
    {"FramedGradient_up",
     3,
     Look::Up,
     false,
     {{0, 10, 0x733C00}, {1, 1, 0x7B4D10}, {20, 10, 0xE1E4E4}, {20, 15, 0xD9DDDD}}},
    {"FramedGradient_hover", 3, Look::Over, false, {{1, 5, 0x31B2FF}, {2, 5, 0x6BCBFF}}},
    {"FramedGradient_default", 3, Look::Up, true, {{1, 5, 0xE7AE8C}, {2, 5, 0xF0D1B5}}},
    {"FramedGradient_down", 3, Look::Down, false, {{20, 5, 0xB5BDBD}, {20, 15, 0xC2CACA}}},
    {"FramedGradient_disabled", 3, Look::Disabled, false, {{20, 10, 0xD2D8D8}, {0, 10, 0x879C9C}}},
    {"RoundedBevel_up",
     4,
     Look::Up,
     false,
     {{20, 10, kLight}, {0, 10, kDark}, {2, 10, kHigh}, {38, 10, kShadow}}},
    {"RoundedBevel_down", 4, Look::Down, false, {{20, 10, 0x707070}, {1, 10, 0x404040}}},
    {"RoundedBevel_disabled", 4, Look::Disabled, false, {{20, 10, kLight}, {2, 10, kHigh}}},
    {"FlatFramed_up",
     5,
     Look::Up,
     false,
     {{20, 10, 0xCCCCCC}, {0, 10, 0x666666}, {39, 10, kHigh}, {38, 10, 0x666666}}},
    {"FlatFramed_down", 5, Look::Down, false, {{20, 10, 0x909090}, {39, 10, kHigh}}},
    {"FlatFramed_disabled", 5, Look::Disabled, false, {{0, 10, kShadow}, {39, 10, kShadow}}},
    {"SoftRaised_up",
     6,
     Look::Up,
     false,
     {{0, 10, 0xE7E7E7}, {1, 10, 0xE7E7E7}, {39, 10, kShadow}}},
    {"SoftRaised_down", 6, Look::Down, false, {{0, 10, kShadow}, {39, 10, 0xE7E7E7}}},
    {"ThinRaised_up", 7, Look::Up, false, {{0, 10, kHigh}, {1, 10, kFace}, {39, 10, kShadow}}},
    {"ThinRaised_down", 7, Look::Down, false, {{0, 10, kShadow}, {39, 10, kHigh}}},
    {"FlatRaiseOnHover_up", 8, Look::Up, false, {{0, 10, kFace}, {39, 10, kFace}}},
    {"FlatRaiseOnHover_hover", 8, Look::Over, false, {{0, 10, kHigh}, {39, 10, kShadow}}},
    {"FlatHighlight_up", 9, Look::Up, false, {{0, 10, kFace}, {20, 10, kFace}}},
    {"FlatHighlight_hover", 9, Look::Over, false, {{0, 10, kHoverFrame}, {20, 10, kHoverFill}}},
    {"FlatHighlight_hover_down",
     9,
     Look::OverDown,
     false,
     {{0, 10, kHoverFrame}, {20, 10, 0xBF8080}}},
    {"NoFace_down", 10, Look::Down, false, {{0, 10, kFace}, {39, 19, kFace}}},
    {"Transparent_up", 11, Look::Up, false, {{0, 0, kBackdrop}, {20, 10, kBackdrop}}},
    {"FlatBevelOnHover_up", 12, Look::Up, false, {{0, 10, kFace}}},
    {"FlatBevelOnHover_hover",
     12,
     Look::Over,
     false,
     {{0, 10, kHigh}, {1, 10, kLight}, {39, 10, kDark}}},
    {"FlatBevelOnHover_down", 12, Look::Down, false, {{0, 10, kDark}, {39, 10, kHigh}}},
    {"Oval_hover", 13, Look::Over, false, {{0, 10, kShadow}, {20, 10, kFace}, {0, 0, kFace}}},
    {"Oval_down", 13, Look::Down, false, {{0, 10, kDark}, {20, 10, 0xA0A0A0}, {0, 0, kFace}}},
    {"ShadedGradient_up",
     14,
     Look::Up,
     false,
     {{0, 10, 0x4E4E4E},
      {1, 10, 0xB7B7B7},
      {20, 2, kHigh},
      {20, 10, 0xE2E2E2},
      {20, 15, 0xD3D3D3}}},
    {"ShadedGradient_hover", 14, Look::Over, false, {{20, 10, kLight}, {0, 10, 0x4E4E4E}}},
    {"ShadedGradient_down",
     14,
     Look::Down,
     false,
     {{20, 10, 0xB7B7B7}, {0, 10, 0x505050}, {38, 10, kHigh}}},
    {"ShadedGradient_disabled_ignores_hover", 14, Look::Disabled, false, {{20, 10, 0xE2E2E2}}},
};

// The lambda names each case by its label, which gives names such as
// Styles/WindowButtonFace.PaintsTheStylesOwnEdgesAndFills/Oval_down for use in a test filter.
INSTANTIATE_TEST_SUITE_P(Styles, WindowButtonFace, ::testing::ValuesIn(kFaces),
                         [](const auto& info) { return std::string(info.param.label); });

// The expected shift grows evenly down the face. Style 14 loses 58 levels over the full height: at
// 20 pixels row 10 loses 29, which turns 0xFF into the 0xE2 listed in kFaces, and row 15 loses
// 43.5, rounded to 44, which gives 0xD3. Style 3 loses 25 levels over the full height.
TEST(WindowButtonGradients, RowsShiftByTheirShareOfTheHeight) {
    // Style 14 at 58 pixels: row i is the highlight colour darkened by i.
    FaceHost shaded(14, {40, 58});
    // The step of 7 takes rows 5, 12, 19, 26, 33, 40 and 47, which keeps clear of the frame at top
    // and bottom. Row 26, for example, must be 0xE5E5E5.
    for (int row = 5; row < 54; row += 7)
        EXPECT_EQ(shaded.at(20, row), WindowButton::shiftColour(kHigh, -row, false, false))
            << "row " << row;
    // Style 3 at 50 pixels: row 25 shifts by 12.5, which rounds to the even 12.
    FaceHost framed(3, {40, 50});
    // Passing true as the third argument gives blue a shift of its own: red and green lose 12,
    // blue loses 15, and the result is 0xE1E4E4. Row 10 of 20 in kFaces has the same colour
    // because it also lies halfway down.
    EXPECT_EQ(framed.at(20, 25), WindowButton::shiftColour(0xF0F0F0, -12, true, false));
}

// The default setting and the focus are separate inputs because style 2 shows the mark only when
// both hold.
struct FocusCase {
    const char* label;
    int type;
    bool isDefault;
    bool focused;
    bool dotted;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.label;
}

class WindowButtonFocusMark : public ::testing::TestWithParam<FocusCase> {};

TEST_P(WindowButtonFocusMark, ShowsOnlyWhereTheStyleDrawsIt) {
    const FocusCase& c = GetParam();
    FaceHost face(c.type);
    face.button->setDisplayedAsDefault(c.isDefault);
    if (c.focused) face.focus();
    face.show(Look::Up);
    const QPoint corner = face.button->focusRect().topLeft();
    // 0x3F3F3F is kFace with every channel inverted, 0xFF minus 0xC0, so finding it at the corner
    // means that the mark was drawn over the grey fill.
    const bool inverted = face.at(corner.x(), corner.y()) == 0x3F3F3F;
    EXPECT_EQ(inverted, c.dotted);
}

const FocusCase kFocusMarks[] = {
    {"DoubleBevel_focused", 1, false, true, true},
    {"DefaultAware_default_without_focus", 2, true, false, false},
    {"DefaultAware_default_focused", 2, true, true, true},
    {"DefaultAware_not_default_focused", 2, false, true, false},
    {"RoundedBevel_never", 4, false, true, false},
    {"ThinRaised_focused", 7, false, true, true},
    {"NoFace_never", 10, false, true, false},
    {"Oval_never", 13, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Styles, WindowButtonFocusMark, ::testing::ValuesIn(kFocusMarks),
                         [](const auto& info) { return std::string(info.param.label); });

// A plain TEST can share its name with the parametrised suite because the cases of that suite are
// registered under the prefix Styles/. Column 0 is the telling one here: it would be kHigh without
// the default setting, while column 39 is kDark either way.
TEST(WindowButtonFocusMark, DefaultButtonKeepsItsDarkFrameWithoutTheFocus) {
    FaceHost face(2);
    face.button->setDisplayedAsDefault(true);
    face.show(Look::Up);
    EXPECT_EQ(face.at(0, 10), kDark);
    EXPECT_EQ(face.at(39, 10), kDark);
}

TEST(WindowButtonFocusMark, FlatFramedBoxesTheCaption) {
    FaceHost face(5);
    face.button->setCaption(QStringLiteral("Go"));
    face.focus();
    face.show(Look::Up);
    const QRect caption = face.button->captionRect();
    // The box stands outside the caption, two pixels to the left of its rectangle and one above
    // it.
    EXPECT_EQ(face.at(caption.left() - 2, caption.top() - 1), 0xCC9999);
}

// Caption colours by look: which palette colours the caption is drawn in.
struct CaptionCase {
    const char* label;
    int type;
    Look look;
    // Each of these must occur at least once in the caption's area. An empty list checks nothing,
    // so the case without a caption rests on absent alone.
    std::vector<int32_t> present;
    std::vector<int32_t> absent;
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.label;
}

class WindowButtonCaption : public ::testing::TestWithParam<CaptionCase> {};

// Colours are searched for in the whole caption area instead of at fixed pixels, because the place
// of the glyphs depends on the fonts installed.
TEST_P(WindowButtonCaption, IsDrawnInTheColoursOfItsMode) {
    const CaptionCase& c = GetParam();
    FaceHost face(c.type, {90, 40});
    QFont font(QStringLiteral("DejaVu Sans"), 16, QFont::Bold);
    // Smoothed text would mix with the background into colours in between; without smoothing the
    // strokes have the exact colours that the lists name.
    font.setStyleStrategy(QFont::NoAntialias);
    // The cast makes QWidget::setFont the function called, whatever WindowButton itself declares
    // under that name.
    static_cast<QWidget*>(face.button)->setFont(font);
    face.button->setCaption(QStringLiteral("HH"));
    // Lays the caption out with the new font and text before its rectangle is read for the search.
    face.button->layoutCaption();
    face.show(c.look);
    // One more pixel on each side takes in text that is drawn with an offset of one, as in the
    // pressed look.
    const QRect area = face.button->captionRect().adjusted(-1, -1, 1, 1);
    for (int32_t colour : c.present)
        EXPECT_TRUE(face.contains(area, colour)) << std::hex << "missing 0x" << colour;
    for (int32_t colour : c.absent)
        EXPECT_FALSE(face.contains(area, colour)) << std::hex << "unexpected 0x" << colour;
}

// Etched text needs both kHigh and kShadow, flat disabled text only kShadow. Listing kHigh as
// absent for the flat case is what tells the two modes apart.
const CaptionCase kCaptions[] = {
    {"etched_when_disabled", 7, Look::Disabled, {kHigh, kShadow}, {kDark}},
    {"flat_when_disabled", 6, Look::Disabled, {kShadow}, {kHigh, kDark}},
    {"gradient_disabled", 3, Look::Disabled, {0x6E8888}, {kShadow}},
    {"shaded_disabled", 14, Look::Disabled, {kHigh, kFace}, {kShadow}},
    {"shaded_down", 14, Look::Down, {kHigh, 0x4E4E4E}, {kDark}},
    {"plain_up", 7, Look::Up, {kDark}, {kShadow}},
    {"no_face_has_no_caption", 10, Look::Up, {}, {kDark}},
};

INSTANTIATE_TEST_SUITE_P(Modes, WindowButtonCaption, ::testing::ValuesIn(kCaptions),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace korvane
