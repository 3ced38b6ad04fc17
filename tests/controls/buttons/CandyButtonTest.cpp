/*
 * Checks a candy button's outline, its painted faces and the events it raises. The outline is
 * tested on bare shapes; the rest uses a fixture that holds one button in a shown host and writes
 * the button's events to a shared log. Cases set properties or send Qt events straight to the
 * button, then read pixels of its face, its face state or the log. The face can be read without a
 * paint in between, and expected colours are either fixed values or blends worked out from the
 * colours the case has set.
 */
#include "controls/buttons/CandyButton.h"
#include "controls/buttons/CandyShape.h"
#include "controls/buttons/ContainerBackColour.h"

#include "toolkit/ColourKit.h"
#include "toolkit/PropertyBag.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace korvane {
namespace {

int32_t rgb(int r, int g, int b) {
    return ColourKit::rgb(r, g, b);
}

// Turns a pixel into the colour form the button's properties use, so the two compare directly;
// alpha is dropped.
int32_t pixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// A page candy button as the page builds it: from stored settings, in run mode.
class CandyButtonTest : public ::testing::Test {
  protected:
    // The handlers are attached last, so nothing raised while the button is shown, read and sized
    // reaches the log.
    void SetUp() override {
        host.resize(300, 100);
        button = new CandyButton(&host);
        host.show();
        PropertyBag bag;
        button->readProperties(bag, true);
        // Without a caption no text covers the pixels the face cases sample.
        button->setCaption(QString());
        resize(100, 30);
        // The inner lambda copies the name pointer, which points to a string literal, so the
        // handler stays valid after SetUp has returned.
        auto note = [this](const char* name) { return [this, name] { log << name; }; };
        button->events().Click = note("Click");
        button->events().DblClick = note("DblClick");
        button->events().MouseDown = [this](int b, int s, float x, float y) {
            log << QStringLiteral("MouseDown%1,%2,%3,%4").arg(b).arg(s).arg(x).arg(y);
        };
        button->events().MouseUp = [this](int b, int s, float x, float y) {
            log << QStringLiteral("MouseUp%1,%2,%3,%4").arg(b).arg(s).arg(x).arg(y);
        };
        // Moves are logged without their place, so cases can compare whole event lists without
        // spelling out coordinates.
        button->events().MouseMove = [this](int, int, float, float) { log << "MouseMove"; };
        button->buttonEvents().MouseEnter = note("MouseEnter");
        button->buttonEvents().MouseLeave = note("MouseLeave");
    }

    // Move takes 15 units to the pixel: 100 x 30 pixels are passed as 1500 x 450.
    void resize(int w, int h) { button->Move(0, 0, float(w * 15), float(h * 15)); }
    // A move has no button of its own, so a drag is told by the held buttons alone.
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), button->mapToGlobal(QPointF(at)),
                          Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    }
    void key(QEvent::Type type, int qtKey) {
        QKeyEvent event(type, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
    // Qt reports the buttons held after the event, so a release no longer counts the left button
    // among them.
    void mouse(QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), button->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }

    QWidget host;
    // Owned by the host, which deletes it as its child when the fixture goes.
    CandyButton* button = nullptr;
    QStringList log;
};

TEST(CandyShape, CornerSizesAndOutlines) {
    struct Case {
        int style;
        int w;
        int h;
        int corner;
    };
    // The corner depends on the size as well as the style: style 7 gives 8 at 100 x 30 but 3 at 12
    // x 40. A button one pixel wide still gets a corner of 1, not 0.
    const Case cases[] = {
        {2, 100, 30, 16}, {4, 100, 30, 16}, {5, 20, 30, 10}, {3, 40, 30, 12},
        {6, 90, 30, 10},  {7, 100, 30, 8},  {7, 12, 40, 3},  {2, 1, 30, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CandyShape::cornerSize(c.style, c.w, c.h, 0), c.corner) << c.style;
    // Style 0 takes its corner from the last argument, which the cases above leave at 0.
    EXPECT_EQ(CandyShape::cornerSize(0, 100, 30, 5), 5);

    // A capsule of 100 x 30: columns 1 to 99, rows 1 to 29.
    const CandyShape capsule(0, 0, 100, 30, 16);
    EXPECT_FALSE(capsule.contains(0, 15));
    EXPECT_TRUE(capsule.contains(1, 15));
    EXPECT_TRUE(capsule.contains(99, 15));
    EXPECT_FALSE(capsule.contains(50, 0));
    EXPECT_TRUE(capsule.contains(50, 1));
    EXPECT_TRUE(capsule.contains(50, 29));
    EXPECT_FALSE(capsule.contains(2, 2)); // the rounded corner
    EXPECT_EQ(capsule.region().boundingRect(), QRect(1, 1, 99, 29));
    // Row 5 runs through the rounded ends of the capsule, so the region and the point test must
    // agree on the curve and not just on the straight part.
    for (int col = 0; col < 100; ++col)
        EXPECT_EQ(capsule.region().contains(QPoint(col, 5)), capsule.contains(col, 5)) << col;
}

TEST(CandyShape, DegenerateSizesPaintNothingAndEnd) {
    // With no width and height not even the origin is inside. The calls must also return, so an
    // endless loop over such a size would show here as a hang.
    EXPECT_FALSE(CandyShape(0, 0, 0, 0, 1).contains(0, 0));
    EXPECT_TRUE(CandyShape(0, 0, 0, 0, 1).region().isEmpty());
    EXPECT_FALSE(CandyShape::inCornerCircle(20, 0, 10));
}

TEST_F(CandyButtonTest, FixedFacesStyle1PressedRows) {
    resize(40, 24);
    button->setStyle(1);
    mouse(QEvent::MouseButtonPress, {10, 10});
    const QImage& face = button->face();
    EXPECT_EQ(pixelAt(face, 10, 1), rgb(220, 218, 209));
    // The middle band's first row overwrites the top band's last one.
    EXPECT_EQ(pixelAt(face, 10, 4), rgb(230, 229, 222));
    EXPECT_EQ(pixelAt(face, 10, 10), rgb(227, 226, 219));
    EXPECT_EQ(pixelAt(face, 10, 22), rgb(235, 234, 229));
    // The first and the last pixel lie outside the rounded outline and show the colour of the
    // container behind the button.
    EXPECT_EQ(pixelAt(face, 0, 0), containerBackColour(*button));
    EXPECT_EQ(pixelAt(face, 39, 23), containerBackColour(*button));
}

TEST_F(CandyButtonTest, FixedFacesStyle0NormalFocusedAndChecked) {
    resize(40, 24);
    button->setStyle(0);
    const int32_t expected[][2] = {
        {1, rgb(254, 254, 254)},  {10, rgb(246, 245, 242)}, {18, rgb(238, 237, 232)},
        {19, rgb(236, 235, 230)}, {20, rgb(229, 226, 219)}, {21, rgb(221, 217, 208)},
        {22, rgb(214, 208, 197)},
    };
    // Kept by value, so it still holds the unchecked face when the button's state changes below.
    const QImage normal = button->face();
    for (const auto& row : expected)
        EXPECT_EQ(pixelAt(normal, 10, row[0]), row[1]) << "row " << row[0];
    EXPECT_EQ(pixelAt(normal, 5, 0), rgb(0, 60, 116)); // the frame's top edge

    // In this style a checked button looks like a normal one. The check is taken back so that the
    // focus look is tested alone.
    button->setChecked(true);
    EXPECT_EQ(button->face(), normal);
    button->setChecked(false);

    // Sent directly, so the focus look does not depend on the window being active. It colours
    // column 1, while the middle keeps the normal colour of row 10.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(button, &focus);
    EXPECT_EQ(pixelAt(button->face(), 1, 3), rgb(181, 207, 244));
    EXPECT_EQ(pixelAt(button->face(), 1, 20), rgb(144, 178, 230));
    EXPECT_EQ(pixelAt(button->face(), 10, 10), rgb(246, 245, 242));
}

TEST_F(CandyButtonTest, GlossRowsAndBorderOfStyle2) {
    // Set before the style; the face read below must combine both.
    button->setColorButtonUp(0x804020);
    button->setStyle(2);
    EXPECT_EQ(button->cornerSize(), 16);
    const QImage& face = button->face();
    // The divisor below is the corner size of 16, and the division drops the remainder: rows 2, 5
    // and 9 give 6, 15 and 28 percent.
    const int32_t colour = 0x804020;
    // Row i of the gloss is (50 * i) / 16 percent of the way from white to the face colour.
    for (int row : {2, 5, 9})
        EXPECT_EQ(pixelAt(face, 50, row), ColourKit::blend(0xFFFFFF, colour, 50 * row / 16)) << row;
    // Outside the inner outline lies the border: with brightness 0 the face colour itself.
    EXPECT_EQ(pixelAt(face, 50, 1), colour);
    // A positive brightness draws the border towards white, at 50 half of the way.
    button->setBorderBrightness(50);
    EXPECT_EQ(pixelAt(button->face(), 50, 1), ColourKit::blend(colour, 0xFFFFFF, 50));
}

TEST_F(CandyButtonTest, Style6RowsBlendTowardsTheBrightColour) {
    resize(90, 30);
    button->setColorButtonUp(0x204080);
    button->setColorBright(0xF0F0F0);
    button->setStyle(6);
    EXPECT_EQ(button->cornerSize(), 10);
    const QImage& face = button->face();
    // The blend is mirrored about the middle of the 30 rows: rows 2 and 27 are equally far from it
    // and both get 86 percent, while row 14 beside the middle gets 3 and is nearly the face
    // colour.
    EXPECT_EQ(pixelAt(face, 45, 2), ColourKit::blend(0x204080, 0xF0F0F0, 86));
    EXPECT_EQ(pixelAt(face, 45, 14), ColourKit::blend(0x204080, 0xF0F0F0, 3));
    EXPECT_EQ(pixelAt(face, 45, 27), ColourKit::blend(0x204080, 0xF0F0F0, 86));
    // The ring between the inner and the outer outline is half the face colour.
    EXPECT_EQ(pixelAt(face, 45, 1), ColourKit::blend(0, 0x204080, 50));
}

TEST_F(CandyButtonTest, DisabledGlossyFaceLooksTheSameInEveryState) {
    button->setStyle(4);
    button->setButtonEnabled(false);
    const QImage normal = button->face();
    // A disabled button shows no checked look, so the picture must be equal pixel for pixel.
    button->setChecked(true);
    EXPECT_EQ(button->face(), normal);
    // The face colour of a disabled button is fixed; the border shows it.
    EXPECT_EQ(pixelAt(normal, 50, 1), 0xB0C0C0);
    // Input is ignored while disabled.
    mouse(QEvent::MouseButtonPress, {10, 10});
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(CandyButtonTest, BorderBrightnessIsHeldWithinItsRangeAlsoWhenReadFromTheBag) {
    struct Case {
        int32_t given;
        int32_t held;
    };
    // The range is -100 to 100: 250 is held as 100, -250 as -100, and 40 passes unchanged.
    for (const Case c : {Case{250, 100}, Case{-250, -100}, Case{40, 40}}) {
        button->setBorderBrightness(c.given);
        EXPECT_EQ(button->BorderBrightness(), c.held) << c.given;
        PropertyBag bag;
        // The bag gets the value as given, past the setter, so reading has to limit it as well.
        // What the button then writes back is the limited value.
        bag.WriteProperty(QStringLiteral("BorderBrightness"), c.given);
        // Destroyed at the end of each round, before the host, which then no longer counts it
        // among its children.
        CandyButton fresh(&host);
        fresh.readProperties(bag, false);
        EXPECT_EQ(fresh.BorderBrightness(), c.held) << c.given;
        PropertyBag written;
        fresh.writeProperties(written);
        EXPECT_EQ(written.ReadProperty(QStringLiteral("BorderBrightness")).toInt(), c.held);
    }
}

TEST_F(CandyButtonTest, ColourSchemesAndOwnColours) {
    // A scheme fills in all four colours at once.
    button->setColorScheme(3);
    EXPECT_EQ(button->ColorButtonUp(), 0x800000);
    EXPECT_EQ(button->ColorButtonHover(), 0xA00000);
    EXPECT_EQ(button->ColorButtonDown(), 0xF00000);
    EXPECT_EQ(button->ColorBright(), 0xFF0000);
    EXPECT_EQ(button->ColorScheme(), 3);
    // A colour set by hand ends the scheme, which falls back to 0.
    button->setColorButtonUp(0x123456);
    EXPECT_EQ(button->ColorScheme(), 0);
    // Scheme 7 is remembered but leaves the colours set by hand alone.
    button->setColorScheme(7);
    EXPECT_EQ(button->ColorScheme(), 7);
    EXPECT_EQ(button->ColorButtonUp(), 0x123456);

    // The percentage is passed by reference and corrected in place: 150 becomes 100 and gives the
    // second colour, -5 becomes 0 and gives the first.
    int percentage = 150;
    EXPECT_EQ(CandyButton::BlendColors(0, 0xFF, percentage), 0xFF);
    EXPECT_EQ(percentage, 100);
    percentage = -5;
    EXPECT_EQ(CandyButton::BlendColors(0, 0xFF, percentage), 0);
    EXPECT_EQ(percentage, 0);
}

TEST_F(CandyButtonTest, PointerEntersOnceAndLeavesOnce) {
    move({0, 5}); // column 0 is not yet over the button
    move({5, 5});
    move({6, 6});
    // The first move is reported but enters nothing. The second reports MouseMove before
    // MouseEnter, and the third finds the pointer already over the button.
    EXPECT_EQ(log, QStringList({"MouseMove", "MouseMove", "MouseEnter", "MouseMove"}));
    EXPECT_EQ(button->faceState(), CandyFaces::Hover);
    log.clear();
    leave();
    // A second leave has no hover to end and must stay silent.
    leave();
    EXPECT_EQ(log, QStringList({"MouseLeave"}));
    EXPECT_EQ(button->faceState(), CandyFaces::Normal);
}

TEST_F(CandyButtonTest, ALeftButtonDragDoesNotEnter) {
    move({5, 5}, Qt::LeftButton);
    EXPECT_FALSE(button->mouseOver());
    EXPECT_EQ(log, QStringList({"MouseMove"}));
    // Only the left button held alone blocks entering; with the right button held too, the pointer
    // enters.
    move({5, 5}, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(button->mouseOver());
    log.clear();
    // Dragged out with the left button: the hover look goes without MouseLeave.
    move({150, 5}, Qt::LeftButton);
    EXPECT_FALSE(button->mouseOver());
    EXPECT_EQ(log, QStringList({"MouseMove"}));
}

TEST_F(CandyButtonTest, EnterKeyClicksAndSpaceDoesNothing) {
    key(QEvent::KeyPress, Qt::Key_Space);
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(log.isEmpty());
    // The key stands in for the left button: button 1, no shift state, and the place 0,0 because
    // there is no pointer. Click comes last, after MouseUp.
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(button->faceState(), CandyFaces::Pressed);
    key(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"MouseDown1,0,0,0", "MouseUp1,0,0,0", "Click"}));
}

TEST_F(CandyButtonTest, ACheckedButtonStaysCheckedThroughAClick) {
    button->setChecked(true);
    mouse(QEvent::MouseButtonPress, {10, 10});
    // Checked takes precedence over pressed in the face state, yet the click still raises its
    // three events.
    EXPECT_EQ(button->faceState(), CandyFaces::Checked);
    mouse(QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(button->faceState(), CandyFaces::Checked);
    EXPECT_TRUE(button->Checked());
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log.last(), QStringLiteral("Click"));
}

TEST_F(CandyButtonTest, APictureWithoutPixelsGivesTheFaceWithoutIt) {
    button->setStyle(2);
    const QImage plain = button->face();
    // A picture around a null image counts as no picture, so it must not shift or blank anything.
    button->setButtonPicture(Picture::fromBitmap(QImage()));
    EXPECT_EQ(button->face(), plain);
    // A picture that names an unreadable file is refused and the face stays as it was.
    EXPECT_FALSE(
        button->letProperty(QStringLiteral("Picture"), QStringLiteral("/nonexistent/picture.bmp")));
    EXPECT_EQ(button->face(), plain);
}

TEST_F(CandyButtonTest, PressedCaptionMovesOnePixel) {
    button->setStyle(0);
    button->setCaption(QStringLiteral("&Go"));
    const QImage normal = button->face();
    mouse(QEvent::MouseButtonPress, {10, 10});
    // Somewhere the caption's pixels moved one right and down.
    const QImage pressed = button->face();
    bool shifted = false;
    // The bounds keep clear of the frame and leave room for the neighbour at x + 1, y + 1. A match
    // must be an edge in the normal face, reappear one pixel right and down in the pressed one,
    // and differ from the colour at 50, 2, so that plain background does not pass for a moved
    // caption.
    for (int y = 5; y < 25 && !shifted; ++y)
        for (int x = 5; x < 95 && !shifted; ++x)
            shifted = normal.pixel(x, y) != normal.pixel(x + 1, y) &&
                      normal.pixel(x, y) == pressed.pixel(x + 1, y + 1) &&
                      pixelAt(normal, x, y) != pixelAt(normal, 50, 2);
    EXPECT_TRUE(shifted);
}

// Changes only mark the face stale: a batch of them shows at the next paint, and what the
// window shows is the face.
TEST_F(CandyButtonTest, ChangesShowAtTheNextPaint) {
    button->setStyle(2);
    // This grab paints the button once, so the changes below meet a face that is already drawn and
    // has to be renewed. Both grabs are brought to one pixel format before they are compared.
    const QImage before = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setColorButtonUp(0x0000FF);
    button->setColorButtonDown(0x0000FF);
    button->setCaption(QStringLiteral("Go"));
    const QImage after = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(pixelAt(before, 50, 20), pixelAt(after, 50, 20));
    for (const QPoint at : {QPoint(50, 20), QPoint(10, 15), QPoint(90, 25)})
        EXPECT_EQ(pixelAt(after, at.x(), at.y()), pixelAt(button->face(), at.x(), at.y()));
}

} // namespace
} // namespace korvane
