#include "loader/PointerHold.h"
#include "loader/BuildYield.h"
#include "toolkit/Form.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Notes who holds the mouse when a posted event reaches it: what the user's input would meet.
class HolderAtDelivery : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        delivered = true;
        holder = QWidget::mouseGrabber();
        return true;
    }
    bool delivered = false;
    QWidget* holder = nullptr;
};

} // namespace

// A visible window holds the mouse for the scope of a build and gives it back at its end, or
// while the user may act; nested builds, hidden windows and someone else's hold are left as they
// are. The hold asks the window system for no grab: the holder is no widget with a window of
// its own, so the window's frame and close button stay within the user's reach.
TEST(PointerHold, HoldsTheMouseForTheBuildOfAVisibleWindowOnly) {
    QWidget window;
    window.show();
    {
        const PointerHold hold(window);
        QWidget* holder = QWidget::mouseGrabber();
        ASSERT_NE(holder, nullptr);
        EXPECT_NE(holder, &window);
        EXPECT_EQ(holder->windowHandle(), nullptr) << "no grab of the window system";
        {
            const PointerHold nested(window);
            EXPECT_EQ(QWidget::mouseGrabber(), holder);
        }
        EXPECT_EQ(QWidget::mouseGrabber(), holder) << "the outer build still holds it";
        PointerHold::releaseAll();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        PointerHold::resumeAll();
        EXPECT_NE(QWidget::mouseGrabber(), nullptr) << "taken again after the user could act";
        window.hide();
        PointerHold::releaseAll();
        PointerHold::resumeAll();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "not for a window no longer shown";
        window.show();
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    PointerHold::resumeAll();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "no build, no hold";

    QWidget hidden;
    {
        const PointerHold hold(hidden);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    QWidget other;
    other.show();
    other.grabMouse();
    {
        const PointerHold hold(window);
        EXPECT_EQ(QWidget::mouseGrabber(), &other);
        PointerHold::resumeAll();
        EXPECT_EQ(QWidget::mouseGrabber(), &other);
    }
    EXPECT_EQ(QWidget::mouseGrabber(), &other);
    other.releaseMouse();
}

// Whatever runs events during a build (a step's own turn, a message box) finds the mouse free, so
// the user's input reaches the page; the build's turns take the hold back after, so objects
// shown later do not ask where the pointer is one by one. A hold lost at the build's first turn
// left every later object of a page of thousands asking.
TEST(PointerHold, EventsRunWithoutTheHoldAndTheBuildTakesItBack) {
    Form window;
    window.Show();
    const PointerHold hold(window);
    ASSERT_NE(QWidget::mouseGrabber(), nullptr);

    HolderAtDelivery direct;
    QCoreApplication::postEvent(&direct, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    ASSERT_TRUE(direct.delivered);
    EXPECT_EQ(direct.holder, nullptr) << "a turn of the events that is not the build's own";

    PointerHold::resumeAll();
    BuildYield yield(window);
    HolderAtDelivery turn;
    QCoreApplication::postEvent(&turn, new QEvent(QEvent::User));
    const QDeadlineTimer deadline(30000);
    while (!turn.delivered && !deadline.hasExpired())
        ASSERT_TRUE(yield.poll());
    ASSERT_TRUE(turn.delivered);
    EXPECT_EQ(turn.holder, nullptr) << "the build's turn";
    EXPECT_NE(QWidget::mouseGrabber(), nullptr) << "held again once the turn is over";
}
