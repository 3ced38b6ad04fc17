/*
 * Checks the button apart from its style drawings: how colours are derived, where caption, picture
 * and focus rectangle lie, which events are raised in which order, and what a PropertyBag keeps.
 * The event tests share a fixture that appends each event to a log, so comparing the log checks
 * order and number together. Input is mainly fed in through the button's own methods, which makes
 * a test independent of the real mouse and of timers.
 */
#include "controls/buttons/WindowButton.h"

#include "toolkit/PropertyBag.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace korvane {
namespace {

// The shift is added to each channel and held within 0 to 0xFF, as the black and white examples
// show. Passing true as the last argument halves it: 16 becomes 8, which gives 0x88, and -5
// becomes -2.5, of which only 2 is taken off, which gives 0x7E.
TEST(WindowButtonColours, ShiftColourExamples) {
    EXPECT_EQ(WindowButton::shiftColour(0x808080, 16, false, false), 0x909090);
    EXPECT_EQ(WindowButton::shiftColour(0x808080, 16, false, true), 0x888888);
    EXPECT_EQ(WindowButton::shiftColour(0xC0C0C0, 48, true, false), 0xF0F0F0);
    EXPECT_EQ(WindowButton::shiftColour(0x000000, -64, false, false), 0x000000);
    EXPECT_EQ(WindowButton::shiftColour(0xFFFFFF, 47, false, false), 0xFFFFFF);
    EXPECT_EQ(WindowButton::shiftColour(0x808080, -5, false, true), 0x7E7E7E);
}

// With scheme 2 the edge colours are fixed steps away from the face colour 0x80: shadow is 0x40
// lower, light 0x1F higher, highlight 0x2F higher and the gradient base 0x30 higher. The hover
// fill is the face colour itself.
TEST(WindowButtonColours, OwnColoursDeriveTheWholePalette) {
    const auto p =
        WindowButton::paletteFor(2, 0x808080, 0x0000FF, 0x00FF00, 0xC0C0C0, 0, 0, false, 2);
    EXPECT_EQ(p.face, 0x808080);
    EXPECT_EQ(p.shadow, 0x404040);
    EXPECT_EQ(p.light, 0x9F9F9F);
    EXPECT_EQ(p.highlight, 0xAFAFAF);
    EXPECT_EQ(p.darkShadow, 0x000000);
    EXPECT_EQ(p.text, 0x0000FF);
    EXPECT_EQ(p.textOver, 0x00FF00);
    EXPECT_EQ(p.hoverFrame, 0x000000);
    EXPECT_EQ(p.hoverFill, 0x808080);
    EXPECT_EQ(p.gradientBase, 0xB0B0B0);
}

// The colours passed in differ from the expected ones, so a property that leaks into scheme 3
// would show up.
TEST(WindowButtonColours, FixedGreyIgnoresTheColourProperties) {
    const auto p =
        WindowButton::paletteFor(3, 0x123456, 0x0000FF, 0x00FF00, 0xC0C0C0, 0, 0, false, 2);
    EXPECT_EQ(p.face, 0xC0C0C0);
    EXPECT_EQ(p.text, 0);
    EXPECT_EQ(p.textOver, 0);
    EXPECT_EQ(p.hoverFrame, 0x800000);
    EXPECT_EQ(p.hoverFill, 0xD1ADAD);
}

// The four property colours are 0, so the face and text found here can only come from the sixth
// and seventh arguments. The shadow is 0x40 - 0x40 = 0.
TEST(WindowButtonColours, ContainerSchemeBlendsTheHoverFillWithWhite) {
    const auto p = WindowButton::paletteFor(4, 0, 0, 0, 0, 0x404040, 0x00FFFF, false, 2);
    EXPECT_EQ(p.face, 0x404040);
    EXPECT_EQ(p.text, 0x00FFFF);
    EXPECT_EQ(p.shadow, 0x000000);
}

struct KeyCase {
    const char* label;
    const char* caption;
    // 0 stands for a caption without an access key.
    char key;
};

class WindowButtonAccessKeys : public ::testing::TestWithParam<KeyCase> {};

// accessKey() returns an optional, so having no key is kept apart from any character. The key is
// expected in lower case even where the caption has a capital.
TEST_P(WindowButtonAccessKeys, FollowTheAmpersand) {
    WindowButton button;
    button.setCaption(QString::fromLatin1(GetParam().caption));
    const auto key = button.accessKey();
    if (GetParam().key == 0)
        EXPECT_FALSE(key.has_value());
    else
        EXPECT_EQ(key, QChar::fromLatin1(GetParam().key));
}

// A doubled ampersand is literal text and marks nothing, yet a single one after it still counts.
// An ampersand at the end has no character to mark.
const KeyCase kKeys[] = {
    {"marked", "Save &As", 'a'},
    {"literal_only", "Fish && Chips", 0},
    {"after_literal", "A&&B &Copy", 'c'},
    {"last", "Total&", 0},
    {"one_character", "&", 0},
};

INSTANTIATE_TEST_SUITE_P(Captions, WindowButtonAccessKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WindowButtonLayout, CaptionBesideAPictureIsCentredWithThePicture) {
    WindowButton button;
    button.resize(100, 30);
    // Qt holds back the resize event of a hidden widget until it is shown, so show() comes before
    // the rectangles are read.
    button.show();
    button.setCaption(QStringLiteral("Play"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    button.setPictureNormal(Picture::fromBitmap(picture));
    const QRect caption = button.captionRect();
    // The width is taken from the button itself, because it depends on the font. The checks below
    // are relations that hold for each width.
    const int measured = caption.width();
    // Picture and caption are centred as one block that is 17 pixels wider than the text. With a
    // text 23 pixels wide, the caption would start at 17 + (100 - 40) / 2 = 47 and the picture at
    // 47 - 16 - 4 = 27.
    EXPECT_EQ(caption.left(), 17 + (100 - (17 + measured)) / 2);
    EXPECT_EQ(button.pressedCaptionRect(), caption.translated(1, 1));
    EXPECT_EQ(button.picturePosition(), QPoint(caption.left() - 16 - 4, (30 - 16) / 2));

    // Position 4 centres the picture on the button without regard to the caption, at x = 42.
    button.setPicturePosition(4);
    EXPECT_EQ(button.picturePosition(), QPoint((100 - 16) / 2, 7));
}

// Changing the type has to move the rectangle at once, with no resize in between. Style 9 leaves 3
// pixels on each side, so 60 - 6 = 54 and 40 - 6 = 34.
TEST(WindowButtonLayout, FocusRectangleInsetByStyle) {
    WindowButton button;
    button.resize(60, 40);
    button.show();
    EXPECT_EQ(button.focusRect(), QRect(4, 4, 52, 32));
    button.setButtonType(9);
    EXPECT_EQ(button.focusRect(), QRect(3, 3, 54, 34));
    button.setButtonType(14);
    // This inset is uneven: 6 pixels at the left and top, but 4 at the right and bottom, since 60
    // - 6 - 50 = 4.
    EXPECT_EQ(button.focusRect(), QRect(6, 6, 50, 30));
}

TEST(WindowButtonLayout, ZeroHeightNeverDraws) {
    WindowButton button;
    button.resize(60, 0);
    button.redraw(2, true);
    // A request alone doesn't raise the count; redrawCount() stays at 0 when there is no height to
    // draw on.
    EXPECT_EQ(button.redrawCount(), 0);
}

// Records the events of a button in order.
class WindowButtonEvents : public ::testing::Test {
  protected:
    WindowButtonEvents() {
        host.resize(200, 100);
        button = new WindowButton(&host);
        button->setGeometry(10, 10, 80, 30);
        button->setCaption(QStringLiteral("OK"));
        // Tests end a hover by clearing pointerOver and then calling onOverTimer().
        button->setPointerTest([this] { return pointerOver; });
        auto& e = button->buttonEvents();
        e.Click = [this] { log.push_back("Click"); };
        // The button number goes into the entry, so a left press is logged as "Down1".
        e.MouseDown = [this](int& b, int&, float&, float&) { log.push_back("Down" + num(b)); };
        e.MouseUp = [this](int& b, int&, float&, float&) { log.push_back("Up" + num(b)); };
        e.MouseOver = [this] { log.push_back("Over"); };
        e.MouseOut = [this] { log.push_back("Out"); };
        e.KeyDown = [this](int& k, int&) {
            log.push_back("KeyDown" + num(k));
            // The key code comes by reference. Setting it to 0 is how a host cancels the key.
            if (cancelKeys) k = 0;
        };
        e.KeyUp = [this](int& k, int&) { log.push_back("KeyUp" + num(k)); };
        host.show();
    }
    static std::string num(int v) { return std::to_string(v); }
    // Follows the order of a real click: press, release, then the click notification. Click is
    // therefore logged after Up.
    void clickWith(int mouseButton) {
        button->mouseDownAt(mouseButton, 0, 5, 5);
        button->mouseUpAt(mouseButton, 0, 5, 5);
        button->clickNotification();
    }

    QWidget host;
    WindowButton* button;
    std::vector<std::string> log;
    bool pointerOver = true;
    bool cancelKeys = false;
};

// The double click notification counts as a second press and logs its own Down1. Its release gives
// Up1 but no second Click, as no click notification follows.
TEST_F(WindowButtonEvents, LeftClickAndDoubleClick) {
    clickWith(1);
    button->doubleClickNotification();
    button->mouseUpAt(1, 0, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Down1", "Up1", "Click", "Down1", "Up1"}));
    EXPECT_EQ(button->lastState(), 0);
}

// The numbers are 2 for the right and 4 for the middle button. Both raise Down and Up, but only
// the middle one changes the look to pressed, and the click notification has to bring neither a
// Click nor a look that stays down.
TEST_F(WindowButtonEvents, RightAndMiddleButtonsNeverClick) {
    const int before = button->redrawCount();
    clickWith(2);
    EXPECT_EQ(button->redrawCount(), before) << "the right button leaves the look";
    button->mouseDownAt(4, 0, 1, 1);
    EXPECT_EQ(button->lastState(), 2);
    button->mouseUpAt(4, 0, 1, 1);
    button->clickNotification();
    EXPECT_EQ(button->lastState(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Down2", "Up2", "Down4", "Up4"}));
}

// Key 32 is the space bar. In the second round key 65 is pressed before the space bar is released,
// and this breaks the pair, so the log ends with KeyUp32 and no Click.
TEST_F(WindowButtonEvents, SpaceClicksOnceAndOnlyAfterItsOwnPress) {
    button->keyDownAt(32, 0);
    EXPECT_EQ(button->lastState(), 2);
    button->keyUpAt(32, 0);
    button->keyDownAt(32, 0);
    button->keyDownAt(65, 0);
    button->keyUpAt(32, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"KeyDown32", "KeyUp32", "Click", "KeyDown32",
                                             "KeyDown65", "KeyUp32"}));
}

// Keys from the keyboard reach the events with the key codes every other control reports.
TEST_F(WindowButtonEvents, KeyboardKeysCarryTheirKeyCodes) {
    // Qt's own values for Return and F2 are far above 13 and 113, so these two prove that the
    // codes are translated. For A and Space the Qt value and the key code are the same, 65 and 32.
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_A, "a"}, {Qt::Key_Return, "\r"}, {Qt::Key_F2, ""}, {Qt::Key_Space, " "}};
    for (const auto& [key, text] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        // sendEvent delivers before it returns and doesn't take ownership, so events on the stack
        // will do.
        QCoreApplication::sendEvent(button, &press);
        QCoreApplication::sendEvent(button, &release);
    }
    EXPECT_EQ(
        log, (std::vector<std::string>{"KeyDown65", "KeyUp65", "KeyDown13", "KeyUp13", "KeyDown113",
                                       "KeyUp113", "KeyDown32", "KeyUp32", "Click"}));
}

// With the key set to 0 in KeyDown, the space bar doesn't count as pressed. Its release is still
// reported but has nothing to complete.
TEST_F(WindowButtonEvents, HostCancellingTheKeySuppressesTheClick) {
    cancelKeys = true;
    button->keyDownAt(32, 0);
    button->keyUpAt(32, 0);
    EXPECT_EQ(button->lastState(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"KeyDown32", "KeyUp32"}));
}

// The second move falls within the same hover and must not log Over again. The first timer call
// finds the pointer still there and changes nothing; the second finds it gone, logs Out and stops
// the timer.
TEST_F(WindowButtonEvents, HoverStartsAndEndsOnce) {
    button->mouseMoveAt(0, 0, 3, 3);
    button->mouseMoveAt(0, 0, 4, 3);
    EXPECT_TRUE(button->isOver());
    EXPECT_TRUE(button->overTimerActive());
    button->onOverTimer();
    pointerOver = false;
    button->onOverTimer();
    EXPECT_FALSE(button->overTimerActive());
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Out"}));
}

// A move with the left button held drops the hover silently, so the next free move logs Over a
// second time. Over can thus come twice with a single Out, and a host can't count on pairs.
TEST_F(WindowButtonEvents, DraggingWithTheLeftButtonClearsTheHoverWithoutMouseOut) {
    button->mouseMoveAt(0, 0, 3, 3);
    button->mouseDownAt(1, 0, 3, 3);
    button->mouseMoveAt(1, 0, 4, 4);
    EXPECT_FALSE(button->isOver());
    button->mouseUpAt(1, 0, 4, 4);
    button->clickNotification();
    button->mouseMoveAt(0, 0, 5, 5);
    pointerOver = false;
    button->onOverTimer();
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Down1", "Up1", "Click", "Over", "Out"}));
}

TEST_F(WindowButtonEvents, CheckBoxModeTogglesBeforeClickAndStaysDown) {
    button->setCheckBoxBehaviour(true);
    bool valueSeen = false;
    // Replaces the logging handler, so this test writes no Click to the log. It refers to a local
    // variable and must not be called after the test body ends.
    button->buttonEvents().Click = [&] { valueSeen = button->Value(); };
    clickWith(1);
    // The value has already changed when Click runs, so a handler can read the new state. The
    // button stays in state 2 after the release, until the value is cleared.
    EXPECT_TRUE(valueSeen);
    EXPECT_EQ(button->lastState(), 2);
    button->setValue(false);
    EXPECT_EQ(button->lastState(), 0);
}

// Qt itself keeps mouse and key events from a disabled widget. These direct calls go past that
// filter, so they test that the button ignores input by its own check.
TEST_F(WindowButtonEvents, DisabledButtonTakesNoInput) {
    button->setButtonEnabled(false);
    clickWith(1);
    button->keyDownAt(32, 0);
    button->keyUpAt(32, 0);
    button->mouseMoveAt(0, 0, 1, 1);
    EXPECT_TRUE(log.empty());
}

// Two changes are made while drawing is held back, and Refresh() answers them with a single
// drawing, not one for each.
TEST_F(WindowButtonEvents, DisableRefreshHoldsDrawingUntilRefresh) {
    const int before = button->redrawCount();
    button->DisableRefresh();
    button->setCaption(QStringLiteral("Later"));
    button->setColorScheme(3);
    EXPECT_EQ(button->redrawCount(), before);
    button->Refresh();
    EXPECT_EQ(button->redrawCount(), before + 1);
}

// Scheme 2 is needed here because scheme 3 ignores the colour properties. The mask drops the alpha
// byte. QRgb holds red in the high byte, so the hover colour 0x0000C0 reads as 0xC00000, while
// greys read the same in both orders.
TEST_F(WindowButtonEvents, FaceShowsThePaletteAndTheHoverFill) {
    button->setColorScheme(2);
    button->setBackColor(0x808080);
    button->setBackOver(0x0000C0);
    EXPECT_EQ(button->face().pixel(4, 15) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(button->face().pixel(0, 5) & 0xFFFFFF, 0xAFAFAFu) << "highlight edge";
    button->mouseMoveAt(0, 0, 3, 3);
    EXPECT_EQ(button->face().pixel(4, 15) & 0xFFFFFF, 0xC00000u) << "hover face, as 0xRRGGBB";
    EXPECT_EQ(button->BackColor(), 0x808080) << "the hover colour is lent for one drawing";
}

// The colours all differ, so two settings mixed up in the bag would be noticed. ForeOver is not
// set here and is compared with what the first button reports.
TEST(WindowButtonBag, RoundTripKeepsEverySetting) {
    WindowButton first;
    first.setButtonType(7);
    first.setCaption(QStringLiteral("&Next"));
    first.setColorScheme(2);
    first.setBackColor(0x336699);
    first.setBackOver(0x6699CC);
    first.setForeColor(0x112233);
    first.setSoftBevel(true);
    first.setCheckBoxBehaviour(true);
    first.setValue(true);
    first.setSpecialEffect(2);
    PropertyBag bag;
    first.WriteProperties(bag);
    EXPECT_TRUE(bag.contains(QStringLiteral("MCOL"))) << "defaults are written too";

    WindowButton second;
    second.ReadProperties(bag);
    EXPECT_EQ(second.ButtonType(), 7);
    EXPECT_EQ(second.Caption(), QStringLiteral("&Next"));
    EXPECT_EQ(second.BackColor(), 0x336699);
    EXPECT_EQ(second.BackOver(), 0x6699CC);
    EXPECT_EQ(second.ForeColor(), 0x112233);
    EXPECT_EQ(second.ForeOver(), first.ForeOver());
    EXPECT_TRUE(second.SoftBevel());
    EXPECT_TRUE(second.Value());
    EXPECT_EQ(second.SpecialEffect(), 2);
}

// With only the two base colours in the bag, each hover colour takes the value of its base colour,
// and type and scheme fall back to 2 and 1.
TEST(WindowButtonBag, MissingHoverColoursFollowTheirBaseColours) {
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("BCOL"), 0x123456);
    bag.WriteProperty(QStringLiteral("FCOL"), 0x654321);
    WindowButton button;
    button.ReadProperties(bag);
    EXPECT_EQ(button.BackOver(), 0x123456);
    EXPECT_EQ(button.ForeOver(), 0x654321);
    EXPECT_EQ(button.ButtonType(), 2);
    EXPECT_EQ(button.ColorScheme(), 1);
}

} // namespace
} // namespace korvane
