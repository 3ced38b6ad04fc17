/*
 * Turns pointer, key and focus input into the face state and the button's events. The flags for
 * mouse down, pointer over and space down are shared by the handlers, which derive m_buttonState
 * from them. Where input changes Value or the state, redraw() comes before Click is raised, so a
 * handler finds the new Value. A handler may unload the button, which is why later events check
 * isUnloading() first.
 */
#include "controls/buttons/PushButton.h"

#include "toolkit/MouseArguments.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

namespace korvane {

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kAlt = 4;

} // namespace

PushButton::PushButton(QWidget* parent) : Control(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not erase the background before a paint, so paintEvent() must cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyStyleDefaults();
}

PushButton::~PushButton() {
    m_filter.unsubclassAll();
}

void PushButton::raiseOwn(const std::function<void()>& handler) {
    if (handler && !isUnloading()) handler();
}

void PushButton::onFilteredMessage(WindowMessageFilterCall& call) {
    if (call.message == WindowMessageFilterMessage::MouseMove) {
        // Moves keep arriving while the pointer is over the button; this lets only the first one
        // count as an entry.
        if (m_mouseOver) return;
        // Only a pointer really over the button enters it: a drag that the button captured
        // moves outside it without entering.
        const QPoint at(WindowMessageFilterMessage::lowWordSigned(call.lParam),
                        WindowMessageFilterMessage::highWordSigned(call.lParam));
        if (!rect().contains(at)) return;
        m_mouseOver = true;
        // A held space bar owns the face state, so the pointer does not change it.
        if (!m_spaceDown) m_buttonState = m_mouseDown ? 2 : 1;
        redraw();
        raiseOwn(m_buttonEvents.MouseEnter);
    } else if (call.message == WindowMessageFilterMessage::MouseLeave) {
        if (!m_mouseOver) return;
        m_mouseOver = false;
        if (m_spaceDown) return;
        if (m_enabled) m_buttonState = 0;
        redraw();
        raiseOwn(m_buttonEvents.MouseLeave);
    }
}

void PushButton::mouseDownHandling(int button, int shift, float x, float y) {
    if (!m_enabled) return;
    // Kept for mouseDoubleClickEvent(), which replays this press with the same arguments.
    m_lastButton = button;
    m_lastShift = shift;
    m_lastX = x;
    m_lastY = y;
    if (button == kLeft) {
        m_hasFocus = true;
        m_mouseDown = true;
        // A press before the pointer has been noticed over the button leaves the state alone.
        if (m_mouseOver) m_buttonState = 2;
        redraw();
        raiseMouseDown(button, shift, x, y);
    } else if (button == kRight) {
        raiseMouseDown(button, shift, x, y);
    }
}

void PushButton::mousePressEvent(QMouseEvent* event) {
    const int button = MouseArguments::button(event->button());
    const int shift = MouseArguments::shift(event->modifiers());
    const QPointF at = event->position();
    mouseDownHandling(button, shift, float(at.x()), float(at.y()));
}

void PushButton::mouseReleaseEvent(QMouseEvent* event) {
    const int button = MouseArguments::button(event->button());
    const int shift = MouseArguments::shift(event->modifiers());
    const QPointF at = event->position();
    if (button == kLeft) {
        m_mouseDown = false;
        // Strictly inside: a release on the edge or beyond is no click, nor is the release
        // that ends a double-click.
        const bool endsDoubleClick = releaseEndsDoubleClick(*event);
        if (at.x() > 0 && at.x() < width() && at.y() > 0 && at.y() < height() && !endsDoubleClick) {
            // redraw() only forces the pressed state when Value is on, so the toggle has to come
            // before it.
            if (m_checkBoxMode) m_value = !m_value;
            redraw();
            raiseClick();
        }
    }
    if (!isUnloading()) raiseMouseUp(button, shift, float(at.x()), float(at.y()));
}

void PushButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Noted before the early return, so that the release that follows is recognised even if the
    // press is ignored.
    noteDoubleClick(*event);
    if (m_lastButton != kLeft || !m_enabled) return;
    m_buttonState = 2;
    redraw();
    // Qt delivers a double-click in place of the second press, so MouseDown is raised from here,
    // at the position of the stored press.
    mouseDownHandling(m_lastButton, m_lastShift, m_lastX, m_lastY);
    if (!isUnloading()) raiseDblClick();
}

void PushButton::mouseMoveEvent(QMouseEvent* event) {
    const int button = MouseArguments::button(event->buttons());
    const int shift = MouseArguments::shift(event->modifiers());
    const QPointF at = event->position();
    // The pointer left: one MouseLeave per entry, however many moves the capture brings.
    if (!rect().contains(at.toPoint()) && m_mouseOver) {
        m_mouseOver = false;
        if (!m_spaceDown) m_buttonState = 0;
        redraw();
        raiseOwn(m_buttonEvents.MouseLeave);
    }
    if (m_mouseOver) {
        // After a release inside the button, this brings the state from 2 back to 1. While space
        // is held without the mouse, the state stays as it is. For a checked button, redraw() sets
        // 2 again.
        const int state = m_mouseDown ? 2 : (m_spaceDown ? m_buttonState : 1);
        if (state != m_buttonState) {
            m_buttonState = state;
            redraw();
        }
    }
    if (!isUnloading()) raiseMouseMove(button, shift, float(at.x()), float(at.y()));
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    const int key = WindowMessageFilterMessage::virtualKey(event->key());
    const int shift = MouseArguments::shift(event->modifiers());
    switch (key) {
    case 13:
        // Clicks without toggling Value, even in check-box mode.
        raiseClick();
        break;
    case 32:
        if (!m_mouseDown) {
            // Compares for equality, so other modifiers together with Alt do not stop the key.
            // Returning here also skips the KeyDown event.
            if (shift == kAlt) return;
            m_spaceDown = true;
            if (m_checkBoxMode) {
                m_value = !m_value;
            } else {
                m_buttonState = 2;
            }
            redraw();
        }
        break;
    default:
        passFocusByArrow(key);
        break;
    }
    if (!isUnloading() && m_buttonEvents.KeyDown) {
        // The copy keeps the function alive while it runs, even if the handler assigns another one
        // to KeyDown.
        const auto handler = m_buttonEvents.KeyDown;
        handler(key, shift);
    }
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
    const int key = WindowMessageFilterMessage::virtualKey(event->key());
    // A held key sends repeated releases under Qt; only the real one may click.
    if (key != 32 || event->isAutoRepeat()) return;
    const int shift = MouseArguments::shift(event->modifiers());
    bool click = true;
    if (!m_mouseOver) {
        m_buttonState = 0;
    } else if (m_mouseDown) {
        // The mouse button is still down, so the button stays pressed and the click is left to the
        // mouse release.
        m_buttonState = 2;
        click = false;
    } else {
        m_buttonState = 1;
    }
    redraw();
    if (click) raiseClick();
    // The pointer capture is left where it is: a key never takes it from another window.
    if (!isUnloading() && m_buttonEvents.KeyUp) {
        const auto handler = m_buttonEvents.KeyUp;
        handler(key, shift);
    }
    m_spaceDown = false;
    m_mouseDown = false;
}

void PushButton::accessKeyPressed(int keyCode) {
    if (!m_enabled) return;
    // Ends a space press in progress, so that the flags do not outlast this click.
    if (m_spaceDown) {
        m_spaceDown = false;
        m_mouseDown = false;
    }
    if (m_checkBoxMode) {
        // In check-box mode these two keys neither toggle nor click; otherwise they click like any
        // access key.
        if (keyCode == 13 || keyCode == 27) return;
        m_value = !m_value;
        // redraw() sets the pressed state for a checked button but never takes it back, so
        // unchecking must reset it here.
        if (!m_value) m_buttonState = 0;
        redraw();
    }
    raiseClick();
}

void PushButton::focusInEvent(QFocusEvent*) {
    m_hasFocus = true;
    redraw();
}

void PushButton::focusOutEvent(QFocusEvent*) {
    m_hasFocus = false;
    // The releases may now go to another window, so both held flags are dropped here or the button
    // would stay pressed.
    m_mouseDown = false;
    m_spaceDown = false;
    m_buttonState = m_mouseOver ? 1 : 0;
    redraw();
}

void PushButton::resizeEvent(QResizeEvent*) {
    resizeHandling();
}

} // namespace korvane
