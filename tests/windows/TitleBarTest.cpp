/*
 * Checks the title bar in layers: the painter's backgrounds by single pixels, the button layout by
 * coordinates, and the live widget by mouse events sent to it. A look holds the colours, style and
 * button flags that all three work from. The painting tests need no widget, as they pass a look, a
 * size and the layout made from both straight to the painter. The widget tests count emitted
 * signals or compare pixels of the bar's image with the button faces.
 */
#include "windows/TitleBar.h"
#include "windows/TitleBarButtonFaces.h"
#include "windows/TitleBarPainter.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace korvane {
namespace {

QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

// A bar with no caption, frame or buttons, so that only the background shows.
TitleBarLook plainLook(int style) {
    TitleBarLook look;
    look.Style = int16_t(style);
    look.Caption.clear();
    look.BorderNormal = 0;
    look.ShowClose = look.ShowMinimized = look.ShowMaximized = false;
    look.BackColorV1Begin = 0xE6E6E6; // RGB(230, 230, 230)
    // Colours keep blue in the high byte and red in the low one: 0x8C is blue 140, 0x6E green 110
    // and 0x5A red 90.
    look.BackColorV1End = 0x8C6E5A;   // RGB(90, 110, 140)
    // The second gradient has the same colour at both ends, so a pixel belongs to it exactly when
    // it is pure red, whatever its row.
    look.BackColorV2Begin = 0x0000FF; // red
    look.BackColorV2End = 0x0000FF;
    look.BackColor = 0x00FF00; // green, where nothing is drawn
    look.BackColorCover = 3;
    return look;
}

QImage paint(TitleBarLook look, QSize size) {
    // The layout is made from the same look and size as the painting, so the buttons fit the
    // image.
    return TitleBarPainter::paint(look, size, TitleBarButtons::layout(look, size));
}

// Each row moves by 1/25 of the difference. Red at row 12 is 230 - 140 * 12 / 25 = 162.8, rounded
// to 163, and at row 24 it is 95.6, rounded to 96. The end colour of 90 would belong to row 25, so
// the last row does not reach it.
TEST(TitleBarBackground, StyleZeroRunsTheFirstGradientDownTheBand) {
    const QImage image = paint(plainLook(0), {200, 25});
    EXPECT_EQ(image.pixel(50, 0), rgb(230, 230, 230));
    EXPECT_EQ(image.pixel(50, 12), rgb(163, 172, 187));
    EXPECT_EQ(image.pixel(199, 24), rgb(96, 115, 144));
}

TEST(TitleBarBackground, SplitStylesMoveTheSplitOnePixelPerRow) {
    struct Case {
        int style;
        int row;
        int split; // first column in the second gradient
    };
    // Style 1 moves the split left and style 5 moves it right, both from column 60: ten rows down
    // it is at 50 or at 70. Checking the columns on both sides pins the edge to the pixel.
    for (const Case c : {Case{1, 0, 60}, Case{1, 10, 50}, Case{5, 0, 60}, Case{5, 10, 70}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " row " << c.row);
        const QImage image = paint(plainLook(c.style), {200, 25});
        EXPECT_NE(image.pixel(c.split - 1, c.row), rgb(255, 0, 0));
        EXPECT_EQ(image.pixel(c.split, c.row), rgb(255, 0, 0));
    }
}

TEST(TitleBarBackground, MarksAreSinglePixelsOfTheFirstGradientInsideTheSecond) {
    const QImage image = paint(plainLook(2), {200, 25});
    // Row 0 splits at 60: marks at 62, 66 and 71 only.
    for (int x = 60; x < 75; ++x) {
        SCOPED_TRACE(x);
        const bool mark = x == 62 || x == 66 || x == 71;
        // Compares two truths: the pixel is red exactly when the column is not a mark. The marks
        // lie 2, 6 and 11 columns after the split.
        EXPECT_EQ(image.pixel(x, 0) == rgb(255, 0, 0), !mark);
    }
}

TEST(TitleBarBackground, AReducedBandEndsInFullWidthRowsOfTheFirstGradient) {
    TitleBarLook look = plainLook(3);
    look.BorderNormal = 2;
    const QImage image = paint(look, {200, 25});
    // Split rows 0 to 22, then rows 22 to 24 full width; the frame lines are drawn too.
    EXPECT_EQ(image.pixel(150, 21), rgb(255, 0, 0));
    // Column 150 was red at row 21. Here it is not, and it equals column 10, so the row has one
    // colour over its width.
    EXPECT_NE(image.pixel(150, 23), rgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 23), image.pixel(10, 23));
}

// The first gradient runs over its own 16 rows, not over the whole bar: at row 15 red is 230 - 140
// * 15 / 16 = 98.75, rounded to 99.
TEST(TitleBarBackground, StyleFourteenStacksTwoBandsOfHalfTheHeight) {
    TitleBarLook look = plainLook(14);
    look.BackColorV2Begin = 0x00FFFF; // yellow
    look.BackColorV2End = 0x00FFFF;
    look.ShowMinimized = true;
    const QImage image = paint(look, {300, 33});
    // Half of 33 is 16.5, rounded to the even 16; row 16 takes the second gradient.
    EXPECT_EQ(image.pixel(10, 15), rgb(99, 118, 146));
    EXPECT_EQ(image.pixel(10, 16), rgb(255, 255, 0));
    // Two bands of 16 rows end at row 31, so this row is the one left over by the odd height. It
    // must be filled as well and not show the green back colour.
    EXPECT_EQ(image.pixel(10, 32), rgb(255, 255, 0));
}

TEST(TitleBarBackground, UnknownStylesKeepTheBackColour) {
    // Green is the look's back colour, so nothing was painted over it.
    const QImage image = paint(plainLook(15), {100, 20});
    EXPECT_EQ(image.pixel(50, 10), rgb(0, 255, 0));
}

// Bars too low for their band: no style divides by zero or leaves rows undrawn by accident.
TEST(TitleBarBackground, EveryStyleDrawsOnBarsWithBandHeightZeroOrLess) {
    for (int style = 0; style <= 15; ++style) {
        for (const int height : {0, 1, 2, 4, 9}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " height " << height);
            TitleBarLook look = plainLook(style);
            look.BorderNormal = 2;
            look.ShowClose = look.ShowMinimized = true;
            const QImage image = paint(look, {120, height});
            // The main point is that painting returns at all for these sizes. A null QImage
            // reports height 0, so the check also holds for the lowest bar.
            EXPECT_EQ(image.height(), height);
        }
    }
    // Style 10 with a band reduced to exactly 0: the curve is left out, the bands are drawn.
    TitleBarLook look = plainLook(10);
    look.BorderNormal = 2;
    const QImage image = paint(look, {120, 4});
    EXPECT_NE(image.pixel(60, 3), rgb(0, 255, 0));
    // A height that would round to nothing gives 25 instead, so that later divisions by the band
    // height have a usable number.
    EXPECT_EQ(TitleBarPainter::bandHeight(look, 0.4), 25);
}

TEST(TitleBarButtons, StandRightToLeftByStyle) {
    struct Case {
        int style;
        int close, maximise, minimise, top;
    };
    for (const Case c :
         {Case{0, 278, 256, 234, 4}, Case{13, 265, 243, 221, 6}, Case{14, 275, 253, 231, 6}}) {
        SCOPED_TRACE(c.style);
        TitleBarLook look;
        look.Style = int16_t(c.style);
        look.ShowMaximized = true;
        // In all three styles the buttons stand 22 pixels apart, as in 278, 256 and 234; the style
        // changes only where the row starts and its top.
        const TitleBarButtons buttons = TitleBarButtons::layout(look, {300, 25});
        EXPECT_EQ(buttons.close.left(), c.close);
        EXPECT_EQ(buttons.maximise.left(), c.maximise);
        EXPECT_EQ(buttons.minimise.left(), c.minimise);
        EXPECT_EQ(buttons.close.top(), c.top);
    }
    for (const int style : {0, 13, 14}) {
        TitleBarLook look;
        look.Style = int16_t(style);
        look.ShowClose = false;
        // With the close button hidden, minimise takes the right end, 6 pixels from the edge in
        // each of these styles. The extra 1 is there because QRect::right() is the last column
        // inside.
        EXPECT_EQ(TitleBarButtons::layout(look, {300, 25}).minimise.right(), 300 - 6 - 1);
        EXPECT_TRUE(TitleBarButtons::layout(look, {300, 25}).close.isEmpty());
    }
}

TEST(TitleBar, CheckedSettingsHoldTheirRanges) {
    TitleBar bar;
    EXPECT_TRUE(bar.setStyle(3));
    // 40000 does not fit the 16-bit style field, so the call reports false and the 3 set before
    // stays.
    EXPECT_FALSE(bar.setStyle(40000));
    EXPECT_EQ(bar.look().Style, 3);
    // Above 10 the cover is held at 10, but zero and negative values become 1 and not the nearest
    // allowed value: 0.5 is accepted as it is.
    for (const auto& [given, stored] :
         {std::pair{10.f, 10.f}, {25.f, 10.f}, {0.f, 1.f}, {-3.f, 1.f}, {0.5f, 0.5f}}) {
        bar.setBackColorCover(given);
        EXPECT_EQ(bar.look().BackColorCover, stored) << given;
    }
    bar.setIconStyle(7);
    EXPECT_EQ(bar.look().IconStyle, 2);
    bar.setIconStyle(1);
    EXPECT_EQ(bar.look().IconStyle, 1);
}

// As in Qt's own events, held is the state after the event: a press includes its button and a
// release no longer does. The global position follows from where the widget is now, which matters
// once a drag has moved it.
void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    send(widget, QEvent::MouseButtonPress, at, button, button);
    send(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Counts the emissions of one signal.
struct Count {
    // The connection captures the address of this object, so a counter must not be copied or moved
    // while its bar can still emit.
    template <typename Signal> Count(TitleBar* bar, Signal signal) {
        QObject::connect(bar, signal, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

struct BarFixture {
    BarFixture() {
        TitleBarLook look;
        look.ShowMaximized = true;
        look.Caption = QStringLiteral("Korvane");
        bar.setLook(look);
        bar.resize(300, 25);
        bar.show();
    }
    // Must stand before the counters: members are constructed in the order of declaration, and
    // each counter connects to the bar.
    TitleBar bar;
    Count closed{&bar, &TitleBar::closeClicked};
    Count minimised{&bar, &TitleBar::minimiseClicked};
    Count maximised{&bar, &TitleBar::maximiseClicked};
};

TEST(TitleBar, EachButtonDoesWhatItsFaceShowsAndOnlyWhenEnabledAndClickedWithTheLeftButton) {
    BarFixture f;
    const TitleBarButtons buttons = f.bar.buttons();
    click(f.bar, buttons.close.center());
    click(f.bar, buttons.minimise.center());
    // Maximise gets a press with no release and must already have acted, while close and minimise
    // get whole clicks.
    send(f.bar, QEvent::MouseButtonPress, buttons.maximise.center(), Qt::LeftButton,
         Qt::LeftButton);
    EXPECT_EQ(f.closed.count(), 1);
    EXPECT_EQ(f.minimised.count(), 1);
    EXPECT_EQ(f.maximised.count(), 1);

    click(f.bar, buttons.close.center(), Qt::RightButton);
    // Pressed on one button, released on another: nothing.
    send(f.bar, QEvent::MouseButtonPress, buttons.close.center(), Qt::LeftButton, Qt::LeftButton);
    send(f.bar, QEvent::MouseButtonRelease, buttons.minimise.center(), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_EQ(f.closed.count(), 1);
    EXPECT_EQ(f.minimised.count(), 1);

    TitleBarLook look = f.bar.look();
    look.ShowCloseEnabled = false;
    look.ShowMaximized = false;
    f.bar.setLook(look);
    click(f.bar, f.bar.buttons().close.center());
    // The point comes from the layout taken before maximise was hidden, so it is where that button
    // used to be.
    click(f.bar, buttons.maximise.center());
    EXPECT_EQ(f.closed.count(), 1);
    EXPECT_EQ(f.maximised.count(), 1);
}

TEST(TitleBar, HoverShowsTheHoverFaceOfEnabledButtonsOnly) {
    BarFixture f;
    const QRect close = f.bar.buttons().close;
    const QImage normal = TitleBarButtonFaces::face(TitleBarButtonFaces::Kind::Close, 0,
                                                    TitleBarButtonFaces::State::Normal);
    const QImage hover = TitleBarButtonFaces::face(TitleBarButtonFaces::Kind::Close, 0,
                                                   TitleBarButtonFaces::State::Hover);
    // One pixel inside the button is compared with the same pixel of the expected face, so the
    // test relies on the faces differing there.
    const QPoint inside(3, 3);
    EXPECT_EQ(f.bar.image().pixel(close.topLeft() + inside), normal.pixel(inside));
    send(f.bar, QEvent::MouseMove, close.center(), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.bar.image().pixel(close.topLeft() + inside), hover.pixel(inside));
    QEvent leave(QEvent::Leave);
    // Leaving the bar must bring the normal face back, as no further mouse move arrives to clear
    // the hover.
    QApplication::sendEvent(&f.bar, &leave);
    EXPECT_EQ(f.bar.image().pixel(close.topLeft() + inside), normal.pixel(inside));

    TitleBarLook look = f.bar.look();
    look.ShowCloseEnabled = false;
    f.bar.setLook(look);
    // The pointer is over the button again, but a disabled button keeps its disabled face.
    send(f.bar, QEvent::MouseMove, close.center(), Qt::NoButton, Qt::NoButton);
    const QImage disabled = TitleBarButtonFaces::face(TitleBarButtonFaces::Kind::Close, 0,
                                                      TitleBarButtonFaces::State::Disabled);
    EXPECT_EQ(f.bar.image().pixel(close.topLeft() + inside), disabled.pixel(inside));
}

TEST(TitleBar, DraggingTheBandWithTheLeftButtonAloneMovesTheHoldingWindow) {
    QWidget holder;
    holder.setGeometry(100, 100, 300, 25);
    // The bar is a child of the holder and is deleted with it. Being a child, it moves the window
    // that holds it and not itself.
    auto* bar = new TitleBar(&holder);
    bar->resize(300, 25);
    holder.show();
    Count started(bar, &TitleBar::dragStarted);
    const QPoint band(40, 10);
    send(*bar, QEvent::MouseButtonPress, band, Qt::LeftButton, Qt::LeftButton);
    // Both buttons held: no drag.
    send(*bar, QEvent::MouseMove, band + QPoint(5, 5), Qt::NoButton,
         Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(started.count(), 0);
    const QPoint before = holder.pos();
    send(*bar, QEvent::MouseMove, band + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(started.count(), 1);
    // The distance counts from the press and not from the ignored move in between, which would
    // have given 25 by 15.
    EXPECT_EQ(holder.pos(), before + QPoint(30, 20));
    send(*bar, QEvent::MouseButtonRelease, band, Qt::LeftButton, Qt::NoButton);

    // A press on a button never starts a drag.
    const QRect close = bar->buttons().close;
    send(*bar, QEvent::MouseButtonPress, close.center(), Qt::LeftButton, Qt::LeftButton);
    // The pointer leaves the button for the band with the left button still held; what counts is
    // where the press began.
    send(*bar, QEvent::MouseMove, close.center() + QPoint(-60, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(started.count(), 1);
}

} // namespace
} // namespace korvane
