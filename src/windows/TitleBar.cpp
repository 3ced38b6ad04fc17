#include "windows/TitleBar.h"

#include "toolkit/ShownText.h"
#include "windows/TitleBarPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <limits>
#include <utility>

namespace korvane {

namespace {

// Presses inside a button's rectangle never start a drag, even on a disabled button.
bool insideAnyButton(const TitleBarButtons& buttons, const QPoint& point) {
    return buttons.close.contains(point) || buttons.maximise.contains(point) ||
           buttons.minimise.contains(point);
}

} // namespace

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TitleBar::setLook(const TitleBarLook& look) {
    m_look = look;
    refresh();
}

bool TitleBar::setStyle(int32_t style) {
    if (style < std::numeric_limits<int16_t>::min() || style > std::numeric_limits<int16_t>::max())
        return false;
    m_look.Style = int16_t(style);
    refresh();
    return true;
}

void TitleBar::setBackColorCover(float cover) {
    if (cover >= 10) cover = 10;
    if (!(cover > 0)) cover = 1;
    m_look.BackColorCover = cover;
    refresh();
}

void TitleBar::setIconStyle(int32_t style) {
    m_look.IconStyle = uint8_t(std::clamp(style, 0, 2));
    refresh();
}

void TitleBar::setCaption(const QString& caption) {
    // The band is one line no wider than a window.
    m_look.Caption = ShownText::line(caption);
    refresh();
}

void TitleBar::refresh() {
    m_buttons = TitleBarButtons::layout(m_look, size());
    m_image = TitleBarPainter::paint(m_look, size(), m_buttons, m_hover);
    update();
}

int TitleBar::buttonAt(const QPoint& point) const {
    if (m_look.ShowClose && m_look.ShowCloseEnabled && m_buttons.close.contains(point)) return 0;
    if (m_look.ShowMaximized && m_look.ShowMaximizedEnabled && m_buttons.maximise.contains(point))
        return 1;
    if (m_look.ShowMinimized && m_look.ShowMinimizedEnabled && m_buttons.minimise.contains(point))
        return 2;
    return -1;
}

void TitleBar::setHover(int button) {
    if (button == m_hover) return;
    m_hover = button;
    refresh();
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void TitleBar::resizeEvent(QResizeEvent*) {
    refresh();
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A drag the window system carried out has ended by the time the button is pressed again,
    // whether or not its release reached the bar.
    endHandedOverDrag();
    const QPoint at = event->position().toPoint();
    if (insideAnyButton(m_buttons, at)) {
        m_pressedButton = buttonAt(at);
        // Maximise and restore answer the press itself.
        if (m_pressedButton == 1) {
            m_pressedButton = -1;
            emit maximiseClicked();
        }
        return;
    }
    m_bandPressed = true;
    m_dragOffset = event->globalPosition().toPoint() - window()->pos();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_handedOver) {
        if (event->buttons() & Qt::LeftButton) return;
        // The pointer moves with the button up: the window system's drag is over.
        endHandedOverDrag();
    }
    if (m_dragging) {
        // Moved by hand where the window system cannot move the window itself.
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    setHover(m_bandPressed ? -1 : buttonAt(at));
    if (!m_bandPressed || event->buttons() != Qt::LeftButton) return;
    m_bandPressed = false;
    emit dragStarted();
    QWindow* handle = window()->windowHandle();
    // The window system moves the window while the button is held, and the bar hears nothing
    // of the moves; the drag ends with the release, which may reach the bar afterwards.
    m_draggedByWindowSystem = handle != nullptr && handle->startSystemMove();
    if (m_draggedByWindowSystem) {
        m_handedOver = true;
        return;
    }
    m_dragging = true;
    window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int pressed = m_pressedButton;
    m_pressedButton = -1;
    if (m_bandPressed || m_dragging || m_handedOver) {
        m_bandPressed = false;
        m_dragging = false;
        m_handedOver = false;
        emit bandReleased();
        return;
    }
    if (pressed < 0 || buttonAt(event->position().toPoint()) != pressed) return;
    setHover(-1);
    if (pressed == 0) emit closeClicked();
    if (pressed == 2) emit minimiseClicked();
}

void TitleBar::endHandedOverDrag() {
    if (!std::exchange(m_handedOver, false)) return;
    emit bandReleased();
}

void TitleBar::leaveEvent(QEvent*) {
    setHover(-1);
}

} // namespace korvane
