#include "windows/PageTransitionCanvas.h"

#include "controls/media/TransitionEngine.h"
#include "windows/WindowCapture.h"

#include <QPainter>

namespace korvane {

PageTransitionCanvas::PageTransitionCanvas(QWidget* window) : QWidget(window), m_window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void PageTransitionCanvas::keepOldPage() {
    hide();
    m_oldPage = WindowCapture::captureFormClient(m_window);
}

bool PageTransitionCanvas::play(const QString& code) {
    return play(code, TransitionEngine::shared());
}

bool PageTransitionCanvas::play(const QString& code, TransitionEngine& engine) {
    hide();
    // A page without a transition shows as it is: there is nothing to photograph or cover.
    if (!WindowCapture::isPageTransition(code)) return false;
    m_newPage = WindowCapture::captureFormClient(m_window);
    // The canvas takes the size of the old page's picture; a new page of another size is
    // covered over that area only.
    m_image = m_oldPage;
    setGeometry(QRect(QPoint(0, 0), m_image.size()));
    raise();
    show();
    const bool played = WindowCapture::playPageTransition(
        code, m_image, m_oldPage, m_newPage, [this] { repaint(); }, engine);
    hide();
    return played;
}

void PageTransitionCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, m_image);
}

} // namespace korvane
