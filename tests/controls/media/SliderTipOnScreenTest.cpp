#include "controls/media/PositionSlider.h"
#include "controls/media/SliderTipWindow.h"
#include "toolkit/OleColor.h"
#include "toolkit/Twips.h"

#include "support/MediaFixtures.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvane {
namespace {

using namespace korvane::test;

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <=
           24;
}

// What the screen shows inside the tip's frame: how many pixels have the tip's background colour
// and how many are as dark as drawn text (its anti-aliased edges are lighter than the text colour).
struct TipPixels {
    int background = 0;
    int text = 0;
};

TipPixels readTip(const QRect& onScreen) {
    const QImage shot =
        QGuiApplication::primaryScreen()
            ->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
            .toImage();
    const QRgb background = OleColor::systemColor(24).rgb();
    TipPixels pixels;
    for (int y = 1; y < shot.height() - 1; ++y) {
        for (int x = 1; x < shot.width() - 1; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (near(pixel, background)) ++pixels.background;
            if (qGray(pixel) < 100) ++pixels.text;
        }
    }
    return pixels;
}

// The drag, run by the test below in a second copy of the program on a display with a window
// manager: the tip must be seen on the screen, its text on its own background, and be gone once
// the slider hides in the middle of the drag, as a player's slider does when its movie ends.
TEST(SliderTipOnScreenWithManager, DraggingShowsTheValueAndHidingTheSliderTakesItAway) {
    if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    QWidget window;
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.resize(300, 80);
    auto* slider = new PositionSlider(&window);
    slider->setOrientation(0);
    slider->setMax(600);
    slider->Move(float(Twips::fromPixels(20)), float(Twips::fromPixels(50)),
                 float(Twips::fromPixels(256)), float(Twips::fromPixels(16)));
    window.show();
    ASSERT_TRUE(waitManaged(window));

    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(8, 8));
    for (int x = 20; x <= 128; x += 12)
        send(QEvent::MouseMove, QPoint(x, 8));
    ASSERT_TRUE(SliderTipWindow::exists());
    SliderTipWindow& tip = SliderTipWindow::shared();
    EXPECT_EQ(tip.caption(), "05:00");
    ASSERT_TRUE(waitExposed(tip));
    const QRect tipOnScreen = tip.geometry();
    TipPixels pixels;
    // Enough of the background and text pixels of a caption like "05:00", whatever the font.
    EXPECT_TRUE(waitUntil([&] {
        pixels = readTip(tipOnScreen);
        return pixels.background > tipOnScreen.width() * tipOnScreen.height() / 3 &&
               pixels.text >= 10;
    })) << "background "
        << pixels.background << ", text " << pixels.text << " of " << tipOnScreen.width() << "x"
        << tipOnScreen.height();

    slider->hide();
    // The window's white shows where the tip was.
    EXPECT_TRUE(waitUntil([&] {
        pixels = readTip(tipOnScreen);
        return pixels.background == 0 && pixels.text == 0;
    })) << "the tip stays: background "
        << pixels.background << ", text " << pixels.text;
    EXPECT_FALSE(SliderTipWindow::exists());
    send(QEvent::MouseButtonRelease, QPoint(128, 8));
}

TEST(SliderTipOnScreenUnderWindowManager, RunsTheDisplayCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("SliderTipOnScreenWithManager.*");
}

} // namespace
} // namespace korvane
