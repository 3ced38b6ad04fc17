#include "windows/PageTransitionCanvas.h"

#include "controls/media/TransitionEngine.h"
#include "windows/WindowCapture.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace korvane {

PageTransitionCanvas::PageTransitionCanvas(QWidget* window) : QWidget(window), m_window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // While it covers a page being built, the user's input still reaches the page's objects.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_window->installEventFilter(this);
}

void PageTransitionCanvas::keepOldPage() {
    hide();
    m_covering = false;
    m_oldPage = QImage();
    m_image = QImage();
    QImage& take = m_takes[m_nextTake];
    m_nextTake = 1 - m_nextTake;
    take = WindowCapture::captureShownClient(m_window, take);
    m_oldPage = take;
    if (!m_window->isVisible() || m_oldPage.isNull()) return;
    m_image = m_oldPage;
    setGeometry(QRect(QPoint(0, 0), m_image.size()));
    m_covering = true;
    keepOnTop();
    show();
}

void PageTransitionCanvas::uncover() {
    if (!m_covering) return;
    m_covering = false;
    hide();
}

void PageTransitionCanvas::keepOnTop() {
    // The shown widgets above the cover go under it, in their order. Raising the cover instead
    // would have it drawn whole again each time, where only the places of those widgets need
    // drawing. A hidden widget stays where it is: it draws nothing, and moving it would draw
    // the cover again over its place. Once shown, it asks the window for an update, and that
    // request puts it under the cover before anything is drawn.
    const QObjectList siblings = m_window->children();
    const auto self = std::find(siblings.cbegin(), siblings.cend(), this);
    if (self == siblings.cend()) return;
    for (auto it = std::next(self); it != siblings.cend(); ++it)
        putUnder(*it);
}

void PageTransitionCanvas::putUnder(QObject* child) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isWindow() && !widget->isHidden()) widget->stackUnder(this);
}

bool PageTransitionCanvas::eventFilter(QObject* watched, QEvent* event) {
    // Objects made or raised while a page is built would come above the cover; it goes back on
    // top before anything of them is drawn.
    if (!m_covering || watched != m_window) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::UpdateRequest) {
        keepOnTop();
    } else if (event->type() == QEvent::ChildAdded) {
        // Only the object added is looked at, not every object made before it: a page of many
        // objects would otherwise look at them all again for each one.
        putUnder(static_cast<QChildEvent*>(event)->child());
    }
    return QWidget::eventFilter(watched, event);
}

bool PageTransitionCanvas::play(const QString& code) {
    return play(code, TransitionEngine::shared());
}

bool PageTransitionCanvas::play(const QString& code, TransitionEngine& engine) {
    m_covering = false;
    // A page without a transition shows as it is: there is nothing to photograph or cover.
    if (!WindowCapture::isPageTransition(code)) {
        hide();
        return false;
    }
    // The new page is photographed without the cover; nothing is drawn on the screen before
    // the cover is back, since no event runs in between.
    hide();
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

void PageTransitionCanvas::paintEvent(QPaintEvent* event) {
    // Only the parts asked for: the picture over black.
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        painter.fillRect(part, Qt::black);
        painter.drawImage(part.topLeft(), m_image, part);
    }
}

} // namespace korvane
