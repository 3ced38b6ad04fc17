#include "ScrollBarFixture.h"

#include "controls/scrollbar/ScrollBarCanvas.h"
#include "controls/scrollbar/ScrollRange.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Mouse input as the window system delivers it: events at window positions go to the window,
// which finds the part under the pointer and keeps sending to the pressed part until the
// release.
class WindowMouse {
  public:
    explicit WindowMouse(QWidget& top) : m_top(top) {}

    void press(QPoint at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void doubleClick(QPoint at) {
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    }
    void moveHeld(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

  private:
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(m_top.mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_top.windowHandle(), &event);
    }

    QWidget& m_top;
};

// The first row, from the top, in which column x of the bar's grab has the colour.
int firstRowOf(ScrollBar& bar, int x, int32_t colour, int fromRow, int toRow) {
    QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ScrollBarCanvas canvas(shot);
    for (int y = fromRow; y < toRow; ++y)
        if (canvas.pixel(x, y) == colour) return y;
    return -1;
}

class ScrollBarOffscreen : public ::testing::Test {
  protected:
    void SetUp() override {
        PropertyBag bag = test::verticalBag();
        bag.WriteProperty("MaxValue", 100, 10);
        bag.WriteProperty("ScrollInterval", 15, 100);
        bar = std::make_unique<test::CountedBar>(bag, 315, 1945);
        (*bar)->show();
        ASSERT_NE((*bar)->windowHandle(), nullptr);
    }

    std::unique_ptr<test::CountedBar> bar;
};

TEST_F(ScrollBarOffscreen, HoldingTheArrowRepeatsUntilTheRelease) {
    ScrollBar& b = *bar->bar;
    WindowMouse mouse(b);
    const QPoint onDown(10, b.arrowButton(ScrollBar::ArrowDown).geometry().center().y());
    mouse.press(onDown);
    EXPECT_TRUE(b.isArrowHeld(ScrollBar::ArrowDown));
    EXPECT_EQ(b.Value(), 0);
    QElapsedTimer waited;
    waited.start();
    while (bar->changes < 3 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_GE(bar->changes, 3);
    mouse.release(onDown);
    const int ticks = bar->changes - 1; // the release's click made the last one
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(b.Value(), ticks + 1);
    EXPECT_FALSE(b.isArrowHeld(ScrollBar::ArrowDown));
    EXPECT_FALSE(b.repeatTimer(ScrollBar::ArrowDown).isRunning());
    // Nothing ticks any more: three of the repeat's intervals pass without a change.
    const int settled = bar->changes;
    const int interval = b.repeatTimer(ScrollBar::ArrowDown).Interval();
    ASSERT_GT(interval, 0);
    bool passed = false;
    QTimer::singleShot(3 * interval, [&] { passed = true; });
    while (!passed)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(bar->changes, settled);

    // The thumb was placed for the value, and the repaint shows it there.
    const int thumbRow = Twips::toPixels(b.thumb().top());
    EXPECT_EQ(firstRowOf(b, 10, 0x808080, 21, 108), thumbRow);
}

TEST_F(ScrollBarOffscreen, DraggingTheThumbSetsTheValueAndTheRepaintFollows) {
    ScrollBar& b = *bar->bar;
    WindowMouse mouse(b);
    EXPECT_EQ(firstRowOf(b, 10, 0x808080, 21, 108), 21);
    const QPoint grab(10, 25); // 4 pixels into the thumb at 21
    mouse.press(grab);
    EXPECT_TRUE(b.isDragging());
    for (int y = 30; y <= 65; y += 5)
        mouse.moveHeld(QPoint(10, y));
    // Released away from the bar: the drag still ends there.
    mouse.release(QPoint(200, 65));
    EXPECT_FALSE(b.isDragging());
    EXPECT_EQ(bar->scrolls, 8);
    EXPECT_EQ(bar->changes, 1);
    // The pointer moved 40 pixels (600 twips) down a travel of 315 to 1315.
    EXPECT_FLOAT_EQ(b.thumb().top(), 915);
    EXPECT_EQ(b.Value(), *ScrollRange::valueAt(915, 315, 1315, 0, 100));
    EXPECT_EQ(b.Value(), 60);
    EXPECT_EQ(firstRowOf(b, 10, 0x808080, 21, 108), 61);
    // Moves after the release do not drag.
    mouse.moveHeld(QPoint(10, 90));
    EXPECT_FLOAT_EQ(b.thumb().top(), 915);
}

TEST_F(ScrollBarOffscreen, ADoubleClickOnTheTrackPagesOnceAndReportsIt) {
    ScrollBar& b = *bar->bar;
    WindowMouse mouse(b);
    const QPoint below(10, 90);
    mouse.press(below);
    mouse.release(below);
    mouse.doubleClick(below);
    mouse.release(below);
    EXPECT_EQ(b.Value(), 2);
    EXPECT_EQ(bar->changes, 1);
    EXPECT_EQ(bar->doubleClicks, 1);

    // On an arrow button: one step, one DblClick, and no repeat left running.
    const QPoint onUp(10, 5);
    mouse.press(onUp);
    mouse.release(onUp);
    mouse.doubleClick(onUp);
    mouse.release(onUp);
    EXPECT_EQ(b.Value(), 1);
    EXPECT_EQ(bar->doubleClicks, 2);
    EXPECT_FALSE(b.repeatTimer(ScrollBar::ArrowUp).isRunning());
}

} // namespace
} // namespace korvane
