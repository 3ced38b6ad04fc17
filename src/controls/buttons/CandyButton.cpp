/*
 * Handles the input of the button: mouse, keyboard, focus and filtered window messages update the
 * hover and focus flags, pick a face state for redraw() and raise the events. Hover comes from the
 * message filter, not from Qt's enter and leave events, while presses and clicks come from the Qt
 * handlers. A host handler may unload the button, so code that continues after raising an event
 * checks isUnloading() first.
 */
#include "controls/buttons/CandyButton.h"

#include "toolkit/MouseArguments.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace korvane {

namespace {

constexpr int kLeft = 1;
constexpr int kEnter = 13;

} // namespace

CandyButton::CandyButton(QWidget* parent) : Control(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background before a paint, so the paint has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CandyButton::~CandyButton() {
    // No message may reach a button that is going away.
    m_filter.unsubclassAll();
}

void CandyButton::raiseOwn(const std::function<void()>& handler) {
    if (handler && !isUnloading()) handler();
}

void CandyButton::onFilteredMessage(WindowMessageFilterCall& call) {
    switch (call.message) {
    case WindowMessageFilterMessage::Paint:
        updateRegions();
        break;
    case WindowMessageFilterMessage::MouseMove: {
        // A drag with the left button alone is not the pointer arriving.
        if (call.wParam == WindowMessageFilterMessage::LeftButtonBit || m_mouseOver) return;
        // The position is packed into lParam as two signed 16-bit halves. Column 0 and row 0 do
        // not count as inside, so an arrival there waits for the next move.
        const int x = WindowMessageFilterMessage::lowWordSigned(call.lParam);
        const int y = WindowMessageFilterMessage::highWordSigned(call.lParam);
        if (!(x > 0 && y > 0 && x < width() && y < height())) return;
        // Both flags are set before the handler runs, so a further move arriving while it works
        // does not raise MouseEnter again.
        m_mouseOver = true;
        m_leaveRequested = true;
        if (m_buttonEvents.MouseEnter) {
            // The copy keeps the function alive while it runs, even if the handler replaces or
            // clears MouseEnter.
            const auto handler = m_buttonEvents.MouseEnter;
            handler();
        }
        if (!isUnloading()) redraw(CandyFaces::Hover);
        break;
    }
    case WindowMessageFilterMessage::MouseLeave:
        // One leave per arrival, as the arrival asked for.
        if (!m_leaveRequested) return;
        // Kept apart from m_mouseOver because a drag out of the button clears only that one; the
        // leave message that follows still raises MouseLeave.
        m_leaveRequested = false;
        m_mouseOver = false;
        if (m_buttonEvents.MouseLeave) {
            const auto handler = m_buttonEvents.MouseLeave;
            handler();
        }
        if (!m_checked && !isUnloading())
            redraw(m_hasFocus ? CandyFaces::Focused : CandyFaces::Normal);
        break;
    default:
        break;
    }
}

// Shared by the mouse press and the Enter key. The face is asked for before the event is raised,
// because the handler may unload the button.
void CandyButton::pressHandling(int button, int shift, float x, float y) {
    m_hasFocus = true;
    redraw(CandyFaces::Pressed);
    raiseMouseDown(button, shift, x, y);
}

void CandyButton::releaseHandling(int button, int shift, float x, float y) {
    // A checked button keeps the face it has. Otherwise hover wins over focus, and with neither
    // the face is left alone.
    if (!m_checked) {
        if (m_mouseOver) {
            redraw(CandyFaces::Hover);
        } else if (m_hasFocus) {
            redraw(CandyFaces::Focused);
        }
    }
    raiseMouseUp(button, shift, x, y);
}

void CandyButton::mousePressEvent(QMouseEvent* event) {
    if (!m_enabled) return;
    const QPointF at = event->position();
    pressHandling(MouseArguments::button(event->button()),
                  MouseArguments::shift(event->modifiers()), float(at.x()), float(at.y()));
}

void CandyButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_enabled) return;
    const QPointF at = event->position();
    const int button = MouseArguments::button(event->button());
    const bool endsDoubleClick = releaseEndsDoubleClick(*event);
    releaseHandling(button, MouseArguments::shift(event->modifiers()), float(at.x()),
                    float(at.y()));
    // A click is a press and a release of the left button over the button; the release
    // that ends a double-click is none.
    if (button == kLeft && !endsDoubleClick && !isUnloading() && rect().contains(at.toPoint()))
        raiseClick();
}

// Qt sends press, release, double-click, release for a double-click, so the host sees MouseDown,
// MouseUp, Click, DblClick, MouseUp. noteDoubleClick() is what lets the last release be recognised
// and raise no second Click.
void CandyButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_enabled) return;
    noteDoubleClick(*event);
    redraw(CandyFaces::Pressed);
    raiseDblClick();
}

void CandyButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_enabled) return;
    const QPointF at = event->position();
    const int button = MouseArguments::button(event->buttons());
    raiseMouseMove(button, MouseArguments::shift(event->modifiers()), float(at.x()), float(at.y()));
    if (isUnloading()) return;
    // A left-button drag out of the button drops the hover look; the edges count as inside.
    const bool outside = at.x() < 0 || at.x() > width() || at.y() < 0 || at.y() > height();
    if (button == kLeft && outside) {
        // With the flag cleared, letting go outside shows the focused face instead of the hover
        // face, and coming back counts as a new arrival.
        m_mouseOver = false;
        redraw(CandyFaces::Normal);
    }
}

void CandyButton::keyPressEvent(QKeyEvent* event) {
    if (!m_enabled) return;
    if (WindowMessageFilterMessage::virtualKey(event->key()) != kEnter) return;
    // The key stands in for the left button, with no shift state and the position 0, 0.
    pressHandling(kLeft, 0, 0, 0);
}

void CandyButton::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so holding Enter clicks once, when the key really comes
    // up.
    if (!m_enabled || event->isAutoRepeat()) return;
    if (WindowMessageFilterMessage::virtualKey(event->key()) != kEnter) return;
    releaseHandling(kLeft, 0, 0, 0);
    if (!isUnloading()) raiseClick();
}

// The flag is kept up to date even while the button is disabled; only the redraw depends on the
// state. Under the pointer the hover face stays.
void CandyButton::focusInEvent(QFocusEvent*) {
    m_hasFocus = true;
    if (m_enabled && !m_checked && !m_mouseOver) redraw(CandyFaces::Focused);
}

void CandyButton::focusOutEvent(QFocusEvent*) {
    m_hasFocus = false;
    if (m_enabled && !m_checked) redraw(CandyFaces::Normal);
}

// The window shape depends on the size, so it is rebuilt here along with the face.
void CandyButton::resizeEvent(QResizeEvent*) {
    updateRegions();
    redraw(CandyFaces::Normal);
}

void CandyButton::showEvent(QShowEvent*) {
    updateRegions();
    redraw(CandyFaces::Normal);
}

} // namespace korvane
