/*
 * Feeds mouse and key events and property changes to a button, then checks the raised events, the
 * face state and single pixels of the drawn face. The callbacks write into one string list, so a
 * test compares a whole sequence, order and surplus events included; tests clear the list where
 * only later events matter. Access keys and the places of picture and caption are checked on
 * PushButtonLayout alone, without a widget. The face and one-line caption suites reuse the event
 * fixture, so every case starts with a fresh host and button.
 */
#include "controls/buttons/PushButton.h"
#include "controls/buttons/PushButtonLayout.h"

#include "toolkit/ColourKit.h"
#include "toolkit/PropertyBag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A page button as the page builds it: from stored settings, in run mode, 80 x 24 pixels.
class PushButtonTest : public ::testing::Test {
  protected:
    // Reading the empty bag gives the button its defaults, so place and style are set after it;
    // the other way round the read could replace them.
    void SetUp() override {
        host.resize(200, 100);
        button = new PushButton(&host);
        PropertyBag bag;
        button->readProperties(bag, true);
        // Move takes twips, 15 to a pixel here: 80 * 15 = 1200 wide and 24 * 15 = 360 high. The
        // mouse positions in the tests are pixels, so x 0 to 79 is on the button.
        button->Move(0, 0, 80 * 15, 24 * 15);
        button->setButtonStyle(0);
        // Builds a callback that appends a fixed name to the log. Only the pointer is captured,
        // which works because the names passed are string literals and live as long as the
        // program.
        auto note = [this](const char* name) { return [this, name] { log << name; }; };
        button->events().Click = note("Click");
        button->events().DblClick = note("DblClick");
        // The logged number tells the buttons apart: 1 is left, 2 is right and 4 is middle.
        button->events().MouseDown = [this](int b, int, float, float) {
            log << QStringLiteral("MouseDown%1").arg(b);
        };
        button->events().MouseUp = [this](int b, int, float, float) {
            log << QStringLiteral("MouseUp%1").arg(b);
        };
        button->buttonEvents().MouseEnter = note("MouseEnter");
        button->buttonEvents().MouseLeave = note("MouseLeave");
        // Logs the key code the button hands on, not Qt's own: Qt::Key_Return arrives as 13.
        button->buttonEvents().KeyDown = [this](int key, int) {
            log << QStringLiteral("KeyDown%1").arg(key);
        };
        button->buttonEvents().KeyUp = [this](int key, int) {
            log << QStringLiteral("KeyUp%1").arg(key);
        };
    }

    // Positions are in the button's own pixels. A move passes on just the held buttons, because no
    // single button causes it; the other types add their own button to the held ones.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton which = Qt::LeftButton,
               Qt::MouseButtons held = Qt::NoButton) {
        QMouseEvent event(type, QPointF(at), button->mapToGlobal(QPointF(at)), which,
                          type == QEvent::MouseMove ? held : (held | which), Qt::NoModifier);
        // sendEvent delivers before it returns, so the event may live on the stack and the log is
        // complete on the next line.
        QCoreApplication::sendEvent(button, &event);
    }
    // With held buttons this is a drag, without them a plain hover.
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        mouse(QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, qtKey, modifiers);
        QCoreApplication::sendEvent(button, &event);
    }

    // Parent of the button, so it deletes the button when the fixture goes; the tests must not
    // delete it themselves.
    QWidget host;
    PushButton* button = nullptr;
    QStringList log;
};

// Face states as buttonState reports them: 0 normal, 1 hot, 2 pressed.
TEST_F(PushButtonTest, ClickInsideAndReleaseOutside) {
    move({10, 10});
    EXPECT_EQ(log, QStringList({"MouseEnter"}));
    EXPECT_EQ(button->buttonState(), 1);
    mouse(QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(button->buttonState(), 2);
    mouse(QEvent::MouseButtonRelease, {10, 10});
    // Click comes between MouseDown and MouseUp, so a Click handler runs before the MouseUp one.
    EXPECT_EQ(log, QStringList({"MouseEnter", "MouseDown1", "Click", "MouseUp1"}));

    log.clear();
    // The pointer never left, so the second press brings no new MouseEnter.
    mouse(QEvent::MouseButtonPress, {10, 10});
    // Release on the left edge: no click, as outside.
    mouse(QEvent::MouseButtonRelease, {0, 10});
    // Column 0 belongs to the widget's rectangle and still gives no Click, while MouseUp is raised
    // wherever the press ends.
    EXPECT_EQ(log, QStringList({"MouseDown1", "MouseUp1"}));
}

TEST_F(PushButtonTest, DragOutsideLeavesOnceAndReentersOnce) {
    move({10, 10});
    mouse(QEvent::MouseButtonPress, {10, 10});
    log.clear();
    // The button is 80 pixels wide, so x 90 to 94 are five moves outside it, of which just the
    // first may raise MouseLeave.
    for (int x = 90; x < 95; ++x)
        move({x, 10}, Qt::LeftButton);
    // One MouseLeave, no MouseEnter and no hot face while the pointer is away.
    EXPECT_EQ(log, QStringList({"MouseLeave"}));
    EXPECT_EQ(button->buttonState(), 0);
    // Coming back with the button still held shows the pressed face at once, without another press
    // or MouseDown.
    move({10, 10}, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"MouseLeave", "MouseEnter"}));
    EXPECT_EQ(button->buttonState(), 2);
}

// Qt sends a double-click event in place of the second press, so the sequence is press, release,
// double-click, release. The button answers the third with MouseDown and DblClick.
TEST_F(PushButtonTest, DoubleClickAndOtherButtons) {
    move({10, 10});
    log.clear();
    mouse(QEvent::MouseButtonPress, {10, 10});
    mouse(QEvent::MouseButtonRelease, {10, 10});
    mouse(QEvent::MouseButtonDblClick, {10, 10});
    mouse(QEvent::MouseButtonRelease, {10, 10});
    // The release that ends a double-click is no second click.
    EXPECT_EQ(log, QStringList(
                       {"MouseDown1", "Click", "MouseUp1", "MouseDown1", "DblClick", "MouseUp1"}));
    log.clear();
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton);
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::MiddleButton);
    // Neither button clicks. A right press and release raise both events, whereas the middle
    // button raises MouseUp 4 but no MouseDown.
    EXPECT_EQ(log, QStringList({"MouseDown2", "MouseUp2", "MouseUp4"}));
}

// Enter raises Click before its KeyDown, Space raises it between KeyDown and KeyUp. Space with Alt
// raises nothing at all, and the letter A gives a KeyDown without a KeyUp.
TEST_F(PushButtonTest, KeysSpaceEnterAltSpaceAndCheckBoxMode) {
    key(QEvent::KeyPress, Qt::Key_Return);
    key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(button->buttonState(), 2);
    key(QEvent::KeyRelease, Qt::Key_Space);
    key(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
    key(QEvent::KeyPress, Qt::Key_A);
    key(QEvent::KeyRelease, Qt::Key_A);
    EXPECT_EQ(log,
              QStringList({"Click", "KeyDown13", "KeyDown32", "Click", "KeyUp32", "KeyDown65"}));

    // In this mode Enter still raises Click but leaves the value alone. Space turns the value over
    // on the press already, before the key is released.
    button->setCheckBoxMode(true);
    log.clear();
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_FALSE(button->Value());
    key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(button->Value());
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(button->buttonState(), 2); // checked shows pressed
    // The code 27 leaves the value as it is, while 'F' turns it over. The two calls together add a
    // single Click to the log.
    button->accessKeyPressed(27);
    EXPECT_TRUE(button->Value());
    button->accessKeyPressed('F');
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(log, QStringList({"Click", "KeyDown13", "KeyDown32", "Click", "KeyUp32", "Click"}));
}

TEST_F(PushButtonTest, ValueOutsideCheckBoxModeOnlyNormalisesTheFace) {
    // Makes the face hot first, so that state 0 below shows that setValue reset the face although
    // it refused the value.
    move({10, 10});
    button->setValue(true);
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(button->buttonState(), 0);
    button->setCheckBoxMode(true);
    button->setValue(true);
    // Leaving the mode does not clear a value that was set in it.
    button->setCheckBoxMode(false);
    EXPECT_TRUE(button->Value());
}

struct AccessKeyCase {
    const char* name;
    const char* caption;
    // The expected key in lower case, or nullopt when the caption names none.
    std::optional<QChar> key;
};

class PushButtonAccessKey : public ::testing::TestWithParam<AccessKeyCase> {};

TEST_P(PushButtonAccessKey, FromTheCaption) {
    EXPECT_EQ(PushButtonLayout::accessKey(QString::fromLatin1(GetParam().caption)), GetParam().key);
}

// A doubled ampersand is a literal one and is skipped, but only once: in "x&&y&Zed" the search
// goes on to z, in "a&&b&&c&d" it ends at the second pair and never reaches d. An ampersand at the
// very end has no letter after it and gives no key.
INSTANTIATE_TEST_SUITE_P(
    Captions, PushButtonAccessKey,
    ::testing::Values(AccessKeyCase{"File", "&File", QChar('f')},
                      AccessKeyCase{"SaveAndExit", "Save && Exit", std::nullopt},
                      AccessKeyCase{"TrailingAmpersand", "A&", std::nullopt},
                      AccessKeyCase{"SecondPairStops", "a&&b&&c&d", std::nullopt},
                      AccessKeyCase{"AfterOnePair", "x&&y&Zed", QChar('z')}),
    [](const auto& info) { return std::string(info.param.name); });

// Both points are top left corners in pixels. The case names give the meaning of the alignment
// numbers; for captionAlign, 0 is left, 1 centre and 2 right.
struct LayoutCase {
    const char* name;
    int pictureAlign;
    int captionAlign;
    QPoint picture;
    QPoint caption;
};

class PushButtonLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// W 100, H 40, caption 30 x 10, picture 16.
TEST_P(PushButtonLayoutTable, PictureAndCaptionPlaces) {
    PushButtonLayout::Input in;
    in.width = 100;
    in.height = 40;
    in.textWidth = 30;
    in.textHeight = 10;
    in.pictureSide = 16;
    in.hasPicture = true;
    in.pictureAlign = GetParam().pictureAlign;
    in.captionAlign = GetParam().captionAlign;
    const PushButtonLayout out = PushButtonLayout::compute(in);
    EXPECT_EQ(out.picture, GetParam().picture);
    EXPECT_EQ(out.captionBox.topLeft(), GetParam().caption);
}

// Centred things follow from the sizes: the picture at (40 - 16) / 2 = 12 down, the caption at (40
// - 10) / 2 = 15. At an edge the picture keeps 4 pixels, as in 100 - 16 - 4 = 80. Beside the
// caption the gap is 3: 27 + 16 + 3 = 46; above or below it the gap is 2: 7 + 16 + 2 = 25. An
// alignment past 8 leaves both at the origin.
INSTANTIATE_TEST_SUITE_P(
    Alignments, PushButtonLayoutTable,
    ::testing::Values(LayoutCase{"LeftEdge", 0, 1, {4, 12}, {43, 15}},
                      LayoutCase{"LeftOfCaption", 1, 1, {27, 12}, {46, 15}},
                      LayoutCase{"RightEdge", 2, 1, {80, 12}, {50, 15}},
                      LayoutCase{"RightOfCaption", 3, 1, {57, 12}, {24, 15}},
                      LayoutCase{"Centre", 4, 1, {42, 12}, {35, 15}},
                      LayoutCase{"TopEdge", 5, 1, {42, 4}, {35, 25}},
                      LayoutCase{"AboveCaption", 6, 1, {42, 7}, {35, 25}},
                      LayoutCase{"BottomEdge", 7, 1, {42, 20}, {35, 5}},
                      LayoutCase{"BelowCaption", 8, 1, {42, 17}, {35, 5}},
                      LayoutCase{"Unknown", 9, 1, {0, 0}, {0, 0}},
                      LayoutCase{"LeftEdgeCaptionLeft", 0, 0, {4, 12}, {24, 15}},
                      LayoutCase{"RightEdgeCaptionRight", 2, 2, {80, 12}, {50, 15}},
                      LayoutCase{"CentreCaptionRight", 4, 2, {42, 12}, {66, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PushButtonLayoutRules, HalvesTruncateAndStyleFiveMovesWithTheFace) {
    // Halving goes towards zero; rounding down would give -3 and shift whatever is larger than its
    // space by a pixel.
    EXPECT_EQ(PushButtonLayout::half(-5), -2);
    EXPECT_EQ(PushButtonLayout::pictureSide(64), 48);
    PushButtonLayout::Input in;
    in.width = 60;
    in.height = 30;
    in.textWidth = 20;
    in.textHeight = 10;
    in.pictureSide = 10;
    in.hasPicture = true;
    in.pictureAlign = 4;
    in.style = 5;
    const PushButtonLayout up = PushButtonLayout::compute(in);
    // The same input is used again, so the pressed flag is the one difference between the two
    // layouts.
    in.pressed = true;
    const PushButtonLayout down = PushButtonLayout::compute(in);
    // The caption moves one pixel further down than the picture, so the two offsets cannot be
    // merged into one.
    EXPECT_EQ(down.picture - up.picture, QPoint(3, 3));
    EXPECT_EQ(down.captionBox.topLeft() - up.captionBox.topLeft(), QPoint(3, 4));
}

struct FaceCase {
    const char* name;
    int style;
    int state; // 0 normal, 1 hot, 2 pressed, 3 checked, 4 disabled
    QPoint at;
    // Red is in the lowest byte and blue in the highest of the three: 0x743C00 is blue 0x74, green
    // 0x3C, red 0.
    int32_t colour;
};

class PushButtonFaceSpots : public PushButtonTest,
                            public ::testing::WithParamInterface<FaceCase> {};

// Brings a pixel from Qt's order, with red above blue, into the order of the expected colours;
// alpha is dropped.
int32_t spot(const QImage& face, QPoint at) {
    const QRgb rgb = face.pixel(at);
    return ColourKit::rgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

TEST_P(PushButtonFaceSpots, PixelOfTheFace) {
    const FaceCase& c = GetParam();
    // Without a caption no letter can cover the pixel that is looked at.
    button->setCaption(QString());
    button->setButtonStyle(c.style);
    if (c.state == 1 || c.state == 2) move({10, 10});
    if (c.state == 2) mouse(QEvent::MouseButtonPress, {10, 10});
    // The mode has to come first, since setValue does not take a value outside it.
    if (c.state == 3) {
        button->setCheckBoxMode(true);
        button->setValue(true);
    }
    if (c.state == 4) button->setButtonEnabled(false);
    EXPECT_EQ(spot(button->face(), c.at), c.colour);
}

// The colours must match exactly. Points with y 0 lie on the top border, x 79 is the last column,
// and (1, 1) is the dot inside the corner. The last case asks ColourKit for its colour instead of
// fixing a number.
INSTANTIATE_TEST_SUITE_P(
    Styles, PushButtonFaceSpots,
    ::testing::Values(
        FaceCase{"StandardPressedFrame", 0, 2, {0, 5}, 0x000000},
        FaceCase{"StandardPressedInner", 0, 2, {1, 5}, 0x99A8AC},
        FaceCase{"ThinPressedRightEdgeWhite", 1, 2, {79, 5}, 0xFFFFFF},
        FaceCase{"ThemedBorder", 2, 0, {5, 0}, 0x743C00},
        FaceCase{"ThemedHotTop", 2, 1, {5, 1}, 0xCFF0FF},
        FaceCase{"ThemedCornerDot", 2, 0, {1, 1}, 0xC1894D},
        FaceCase{"GlossyHotBorder", 3, 1, {5, 0}, 0xA77532},
        FaceCase{"GlossyPressedBorder", 3, 2, {5, 0}, 0x8B622C},
        FaceCase{"TintedHot", 4, 1, {5, 5}, 0xEED2C1},
        FaceCase{"TintedChecked", 4, 3, {5, 5}, 0xFCCFB2},
        FaceCase{"PaleHotBorder", 7, 1, {5, 0}, 0xCA9E61},
        FaceCase{"PaleCornerDot", 7, 2, {1, 1}, 0xFFEBAE},
        FaceCase{"GelBorder", 8, 1, {5, 0}, 0xA87A56},
        FaceCase{"GlassTopWhite", 9, 0, {5, 1}, 0xFFFFFF},
        FaceCase{
            "SheenDisabledIsCleared", 10, 4, {5, 5}, ColourKit::translate(ColourKit::kButtonFace)}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs through hot, pressed and released: a style that put a colour of its own into the property
// for one of these faces would be found out here.
TEST_F(PushButtonTest, ToolbarStyleKeepsThePagesForeColor) {
    button->setButtonStyle(6);
    button->setForeColor(0x0000FF);
    move({10, 10});
    mouse(QEvent::MouseButtonPress, {10, 10});
    mouse(QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(button->ForeColor(), 0x0000FF);
}

TEST_F(PushButtonTest, BagReadsBackWhatItWrote) {
    button->setCaption(QStringLiteral("&Go"));
    button->setButtonStyle(8);
    button->setUseMaskColor(true);
    PropertyBag bag;
    button->writeProperties(bag);
    EXPECT_TRUE(bag.contains(QStringLiteral("UseMaskCOlor")));
    // Also a child of the host, but on the stack: it is destroyed at the end of the test, before
    // the host, and so is not deleted twice.
    PushButton copy(&host);
    copy.readProperties(bag, false);
    EXPECT_EQ(copy.Caption(), "&Go");
    EXPECT_EQ(copy.ButtonStyle(), 8);
    EXPECT_EQ(copy.BackColor(), 0xFFD1AD);
    EXPECT_TRUE(copy.UseMaskColor());
    // The caption's write default differs from its read default.
    PropertyBag empty;
    // Reading an empty bag into a button that has a caption resets it; the old "&Go" does not
    // survive.
    copy.readProperties(empty, false);
    EXPECT_EQ(copy.Caption(), "jcbutton");
}

// The picture has one colour, red 0x10, green 0x20, blue 0x30, which reads 0x302010 with red
// lowest. Setting a picture replaces the mask colour, so a colour of one's own must be set after
// it.
TEST_F(PushButtonTest, PictureSetsTheMaskColourAndDisabledKeepsIt) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(0x10, 0x20, 0x30));
    button->setButtonPicture(Picture::fromBitmap(image));
    EXPECT_EQ(button->MaskColor(), 0x302010);
    button->setMaskColor(0x00FF00);
    button->setUseMaskColor(true);
    button->setButtonEnabled(false);
    EXPECT_EQ(button->MaskColor(), 0x00FF00);
    // A picture named by a file that is not there gives a face without a picture.
    EXPECT_FALSE(button->letProperty(QStringLiteral("Picture"), QStringLiteral("/no/such.bmp")) &&
                 button->ButtonPicture().Type() != Picture::None);
}

// The rightmost column holding a pixel near the caption colour (smoothed text edges included),
// or -1.
int rightmostTextColumn(const QImage& face, int32_t colour) {
    // Each channel may be off by up to 95, so for black text a grey of 0x5F still counts and 0x60
    // does not.
    const auto near = [](int a, int b) { return std::abs(a - b) < 0x60; };
    // Searching from the right lets the first hit be the answer.
    for (int x = face.width() - 1; x >= 0; --x) {
        for (int y = 0; y < face.height(); ++y) {
            const int32_t pixel = spot(face, {x, y});
            if (near(ColourKit::red(pixel), ColourKit::red(colour)) &&
                near(ColourKit::green(pixel), ColourKit::green(colour)) &&
                near(ColourKit::blue(pixel), ColourKit::blue(colour)))
                return x;
        }
    }
    return -1;
}

class PushButtonOneLineCaption : public PushButtonTest,
                                 public ::testing::WithParamInterface<const char*> {};

// A caption that fits the button is drawn whole on one line, in every size: its last word
// reaches further right than its first word alone would.
TEST_P(PushButtonOneLineCaption, LastWordIsShown) {
    const QString caption = QString::fromLatin1(GetParam());
    const QString firstWord = caption.section(u' ', 0, 0);
    button->Move(0, 0, 87 * 15, 24 * 15);
    // The frame at rest must have no near-black pixel, or both searches would end at the same
    // frame column and the comparison would fail.
    button->setButtonStyle(1);
    button->setForeColor(0x000000);
    for (int points = 7; points <= 12; ++points) {
        // A copy: the new size reaches the button only through setButtonFont.
        StdFont font = button->Font();
        font.setSize(points);
        button->setButtonFont(font);
        button->setCaption(firstWord);
        const int firstWordRight = rightmostTextColumn(button->face(), 0x000000);
        button->setCaption(caption);
        const int captionRight = rightmostTextColumn(button->face(), 0x000000);
        EXPECT_GT(captionRight, firstWordRight) << points << " points";
    }
}

INSTANTIATE_TEST_SUITE_P(Captions, PushButtonOneLineCaption,
                         ::testing::Values("Style 1", "Style 11", "Go on", "A b"),
                         [](const auto& info) {
                             // Test names may hold no spaces, so "Go on" becomes "Goon"; captions
                             // that differ in spaces alone would clash.
                             QString name = QString::fromLatin1(info.param);
                             return name.remove(u' ').toStdString();
                         });

// Changes only mark the face stale: a batch of them shows at the next paint, and what the
// window shows is the face.
TEST_F(PushButtonTest, ChangesShowAtTheNextPaint) {
    host.show();
    // The format of a grabbed image depends on the platform; one fixed format lets the comparisons
    // see nothing but pixels.
    const QImage before = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setCaption(QStringLiteral("Other"));
    button->setBackColor(0x00FF00);
    button->setForeColor(0x0000FF);
    const QImage after = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(before, after);
    EXPECT_EQ(after, button->face());
    // Red text on a green ground: finding the colour shows that the caption was drawn in the new
    // ForeColor.
    EXPECT_NE(rightmostTextColumn(after, 0x0000FF), -1);
}

// 100 twips are under 7 pixels. The expected 220 is no whole number of pixels (220 / 15 is about
// 14.7), so Width and Height are not simply the pixel size times 15.
TEST_F(PushButtonTest, SizeSnapsToTheMinimum) {
    button->Move(0, 0, 100, 100);
    host.show();
    EXPECT_EQ(button->Width(), 220);
    EXPECT_EQ(button->Height(), 220);
}

} // namespace
} // namespace korvane
