/*
 * Turns a Qt event into a message number and two packed parameters, by a switch on the event's
 * type that casts to the matching event class. Mouse button and move events go through one helper,
 * which picks the number and joins the key state to the position. Event types outside the switch,
 * and buttons other than left, right and middle, give no value, and the filter chain then lets the
 * event pass. Nothing is kept between calls.
 */
#include "toolkit/WindowMessageFilterMessage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace korvane {

namespace {

using Msg = WindowMessageFilterMessage;

// The buttons are those held after the event, so a release comes without the bit of the button
// just let go.
int32_t keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int32_t state = 0;
    if (buttons & Qt::LeftButton) state |= Msg::LeftButtonBit;
    if (buttons & Qt::RightButton) state |= Msg::RightButtonBit;
    if (buttons & Qt::MiddleButton) state |= Msg::MiddleButtonBit;
    if (modifiers & Qt::ShiftModifier) state |= Msg::ShiftBit;
    if (modifiers & Qt::ControlModifier) state |= Msg::ControlBit;
    return state;
}

// The message of a press, release or double click: the left, right and middle buttons each have
// their own three numbers, three apart.
std::optional<int32_t> buttonMessage(Qt::MouseButton button, int32_t leftMessage) {
    // A right release arrives as LeftButtonUp, 0x0202, and leaves as 0x0205; a middle one becomes
    // 0x0208.
    switch (button) {
    case Qt::LeftButton:
        return leftMessage;
    case Qt::RightButton:
        return leftMessage + 3;
    case Qt::MiddleButton:
        return leftMessage + 6;
    default:
        return std::nullopt;
    }
}

std::optional<Msg> mouseMessage(const QMouseEvent& mouse, int32_t leftMessage) {
    // A move has no button of its own, so buttonMessage would give nothing for it and the move
    // would be lost.
    const std::optional<int32_t> number = leftMessage == Msg::MouseMove
                                              ? std::optional<int32_t>(Msg::MouseMove)
                                              : buttonMessage(mouse.button(), leftMessage);
    if (!number) return std::nullopt;
    const QPoint at = mouse.position().toPoint();
    return Msg{*number, keyState(mouse.buttons(), mouse.modifiers()),
               Msg::packPoint(at.x(), at.y())};
}

} // namespace

int32_t WindowMessageFilterMessage::packPoint(int x, int y) {
    // The cast to uint16_t keeps a negative x from spreading its sign bits over y: (-2, 5) gives
    // 0x0005FFFE. A coordinate beyond 16 bits keeps only its low 16.
    return int32_t((uint32_t(uint16_t(int16_t(y))) << 16) | uint32_t(uint16_t(int16_t(x))));
}

int32_t WindowMessageFilterMessage::virtualKey(int qtKey) {
    // These three ranges run in sequence on both sides, so an offset is enough: F5 gives 112 + 4 =
    // 116.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the handler sees the Tab code for both.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    // Qt's Enter is the keypad's key; it shares the code of Return.
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    // A key without a code still makes a key message, with 0 as its first parameter.
    default:
        return 0;
    }
}

std::optional<WindowMessageFilterMessage>
WindowMessageFilterMessage::translate(const QEvent& event) {
    switch (event.type()) {
    case QEvent::Paint:
        return Msg{Paint, 0, 0};
    case QEvent::MouseMove:
        return mouseMessage(static_cast<const QMouseEvent&>(event), MouseMove);
    case QEvent::MouseButtonPress:
        return mouseMessage(static_cast<const QMouseEvent&>(event), LeftButtonDown);
    case QEvent::MouseButtonRelease:
        return mouseMessage(static_cast<const QMouseEvent&>(event), LeftButtonUp);
    case QEvent::MouseButtonDblClick:
        return mouseMessage(static_cast<const QMouseEvent&>(event), LeftButtonDoubleClick);
    case QEvent::Leave:
        return Msg{MouseLeave, 0, 0};
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        const int32_t delta = wheel.angleDelta().y();
        // The wheel's position is in screen coordinates, while the other mouse messages give it
        // relative to the widget.
        const QPoint at = wheel.globalPosition().toPoint();
        // The vertical turn fills the high half and the key state the low one, whose bits never
        // reach it: a delta of -120 with Control held gives 0xFF880008. A purely sideways turn has
        // delta 0.
        return Msg{int32_t(uint32_t(uint16_t(int16_t(delta))) << 16) |
                       keyState(wheel.buttons(), wheel.modifiers()),
                   packPoint(at.x(), at.y())};
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        return Msg{event.type() == QEvent::KeyPress ? KeyDown : KeyUp, virtualKey(key.key()), 0};
    }
    case QEvent::FocusIn:
        return Msg{SetFocus, 0, 0};
    case QEvent::FocusOut:
        return Msg{KillFocus, 0, 0};
    case QEvent::Resize: {
        const QSize size = static_cast<const QResizeEvent&>(event).size();
        // Width goes low and height high: 640 by 480 gives 0x01E00280.
        return Msg{Size, 0, packPoint(size.width(), size.height())};
    }
    case QEvent::Move: {
        const QPoint at = static_cast<const QMoveEvent&>(event).pos();
        return Msg{Move, 0, packPoint(at.x(), at.y())};
    }
    case QEvent::Show:
        // Showing and hiding share one number; the first parameter, 1 or 0, tells them apart.
        return Msg{ShowWindow, 1, 0};
    case QEvent::Hide:
        return Msg{ShowWindow, 0, 0};
    case QEvent::EnabledChange:
        return Msg{Enable, 0, 0};
    case QEvent::Close:
        return Msg{Close, 0, 0};
    default:
        return std::nullopt;
    }
}

} // namespace korvane
