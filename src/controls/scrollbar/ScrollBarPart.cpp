/*
 * Keeps a part's twip rectangle, its pixel geometry and its persistent image in step, and turns
 * Qt's mouse, hide and disable events into listener calls. The one-value setters go through place,
 * which resizes the widget and then the image. One flag carries a double click over to the release
 * that ends it. The listener pointer can be cleared by forgetListener, so each handler tests it
 * before a call.
 */
#include "controls/scrollbar/ScrollBarPart.h"

#include "toolkit/OleColor.h"
#include "toolkit/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace korvane {

ScrollBarPart::ScrollBarPart(Role role, Listener& listener, QWidget* parent)
    : QWidget(parent), m_role(role), m_listener(&listener),
      m_back(OleColor::toQColor(int32_t(0x8000000F))) {
    // Moves must arrive with no button held too, or partMoved would be heard only during a drag.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScrollBarPart::place(float left, float top, float width, float height) {
    m_left = left;
    m_top = top;
    m_width = width < 0 ? 0 : width;
    m_height = height < 0 ? 0 : height;
    setGeometry(Twips::toPixels(m_left), Twips::toPixels(m_top), Twips::toSide(m_width),
                Twips::toSide(m_height));
    fitFace();
}

void ScrollBarPart::fitFace() {
    // The widget's size is applied at once even while it is hidden; the image follows it.
    const QSize size(Twips::toSide(m_width), Twips::toSide(m_height));
    // A move or a resize within the same pixel size keeps the image and what is drawn on it.
    if (m_face.size() == size) return;
    QImage face(size, QImage::Format_ARGB32_Premultiplied);
    face.fill(m_back);
    // The old drawing stays at the top left and a grown area shows the back colour. An image
    // without pixels is null and cannot be painted on.
    if (!m_face.isNull() && !face.isNull()) {
        QPainter painter(&face);
        painter.drawImage(0, 0, m_face);
    }
    m_face = face;
}

void ScrollBarPart::clearPicture() {
    m_face.fill(m_back);
    update();
}

bool ScrollBarPart::isUnderPoint(QPointF position) const {
    const QWidget* top = window();
    const QPoint inTop = mapTo(top, position.toPoint());
    if (!top->rect().contains(inTop)) return false;
    return top->childAt(inTop) == this;
}

void ScrollBarPart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_face);
    const QRect shown = m_face.rect();
    // Qt does not erase an opaque widget first, so strips that the image leaves uncovered must be
    // filled here.
    if (shown.width() < width() || shown.height() < height()) {
        painter.fillRect(QRect(shown.width(), 0, width() - shown.width(), height()), m_back);
        painter.fillRect(QRect(0, shown.height(), width(), height() - shown.height()), m_back);
    }
}

void ScrollBarPart::mousePressEvent(QMouseEvent* event) {
    m_pressIsDoubleClick = false;
    if (m_listener) m_listener->partPressed(*this, event->position());
}

void ScrollBarPart::mouseDoubleClickEvent(QMouseEvent* event) {
    m_pressIsDoubleClick = true;
    if (m_listener) m_listener->partDoubleClicked(*this);
}

void ScrollBarPart::mouseMoveEvent(QMouseEvent* event) {
    if (m_listener)
        m_listener->partMoved(*this, event->position(), isUnderPoint(event->position()));
}

void ScrollBarPart::mouseReleaseEvent(QMouseEvent* event) {
    const bool afterDoubleClick = m_pressIsDoubleClick;
    m_pressIsDoubleClick = false;
    const QPointF position = event->position();
    const bool over = isUnderPoint(position);
    if (!m_listener) return;
    // The listener may destroy this part while handling the release; the guarded pointer then
    // turns null and no member is touched again.
    QPointer<ScrollBarPart> alive(this);
    m_listener->partReleased(*this, position, over);
    // A click is a left release over the part that pressed, unless it ends a double click.
    if (alive && m_listener && !afterDoubleClick && event->button() == Qt::LeftButton &&
        rect().contains(position.toPoint()))
        m_listener->partClicked(*this);
}

void ScrollBarPart::hideEvent(QHideEvent*) {
    m_pressIsDoubleClick = false;
    if (m_listener) m_listener->partLostInput(*this);
}

void ScrollBarPart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_pressIsDoubleClick = false;
        if (m_listener) m_listener->partLostInput(*this);
    }
    QWidget::changeEvent(event);
}

} // namespace korvane
