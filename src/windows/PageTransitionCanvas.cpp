#include "windows/PageTransitionCanvas.h"

#include "controls/media/TransitionEngine.h"
#include "toolkit/WindowServerBackground.h"
#include "windows/WindowCapture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace korvane {

PageTransitionCanvas::PageTransitionCanvas(QWidget* window) : QWidget(window), m_window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // While it covers a page being built, the user's input still reaches the page's objects.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

PageTransitionCanvas::~PageTransitionCanvas() {
    // Gone with its window, whose drawing is no concern any more.
    if (m_heldWindow) m_heldWindow->removeEventFilter(this);
}

void PageTransitionCanvas::keepOldPage() {
    // A change that comes while the cover still stands, its window drawing nothing (a page whose
    // opening actions went on to another page, or a page whose transition has not begun), keeps
    // the cover and its picture: the screen still shows the page the user left, and the page
    // under the cover never showed. Photographing it would draw it first, objects and all.
    if (m_covering && m_drawingHeld) {
        setGeometry(m_window->rect());
        raise();
        return;
    }
    releaseDrawing();
    hide();
    m_covering = false;
    m_oldPage = QImage();
    m_image = QImage();
    QImage& take = m_takes[m_nextTake];
    m_nextTake = 1 - m_nextTake;
    bool asShown = false;
    take = WindowCapture::captureShownClient(m_window, take, &asShown);
    m_oldPage = take;
    if (!m_window->isVisible() || m_oldPage.isNull()) return;
    m_image = m_oldPage;
    // The cover takes the whole client area, whatever size the window takes under it.
    setGeometry(m_window->rect());
    m_covering = true;
    raise();
    show();
    // A screen that does not show this picture (a window not exposed, content composed apart
    // from the window's image) gets it drawn now; one that shows it already is left as it is.
    if (!asShown) repaint();
    markWholeWindow();
    holdDrawing();
}

void PageTransitionCanvas::uncover() {
    if (!m_covering) return;
    m_covering = false;
    releaseDrawing();
    hide();
}

void PageTransitionCanvas::markWholeWindow() {
    // Hiding a shown object marks its area at once; showing one asks for its drawing later.
    hide();
    show();
}

void PageTransitionCanvas::holdDrawing() {
    QWindow* platformWindow = m_window->windowHandle();
    if (platformWindow == nullptr) return;
    // The window's whole area was just marked for drawing as one piece; the mark stays while
    // the drawing is held. When the drawing starts again, each object made or changed under the
    // cover finds its place marked already, instead of being drawn as a piece of its own: Qt
    // compares each such piece with every object above it.
    m_window->setUpdatesEnabled(false);
    m_drawingHeld = true;
    m_heldWindow = platformWindow;
    platformWindow->installEventFilter(this);
    // What the window system shows of the window before the window draws (a part it grows by,
    // until its exposure is drawn) is the cover too, not what lay there.
    WindowServerBackground::setDrawnOut(*m_window, m_image);
}

void PageTransitionCanvas::releaseDrawing() {
    if (!m_drawingHeld) return;
    m_drawingHeld = false;
    if (m_heldWindow) m_heldWindow->removeEventFilter(this);
    m_heldWindow = nullptr;
    WindowServerBackground::clear(*m_window);
    m_window->setUpdatesEnabled(true);
    // The marked area asks for no drawing of its own: the window is told to draw it.
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void PageTransitionCanvas::drawExposed(QObject* platformWindow, QEvent* expose) {
    // Objects made since the cover went up lie above it; it goes back on top, over the whole
    // client area (the window may have grown under it, to the size of a page passed over), and
    // the window draws for this exposure alone, which shows nothing but the cover. The area
    // drawn is marked again before the drawing stops.
    setGeometry(m_window->rect());
    raise();
    m_window->setUpdatesEnabled(true);
    platformWindow->event(expose);
    markWholeWindow();
    m_window->setUpdatesEnabled(false);
}

bool PageTransitionCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (m_drawingHeld && watched == m_heldWindow && event->type() == QEvent::Expose) {
        drawExposed(watched, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PageTransitionCanvas::play(const QString& code) {
    return play(code, TransitionEngine::shared());
}

bool PageTransitionCanvas::play(const QString& code, TransitionEngine& engine) {
    m_covering = false;
    releaseDrawing();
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
    // Only the parts asked for: the picture over black, its edge drawn out over what lies
    // beyond it (a window grown under the cover).
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        painter.fillRect(part, Qt::black);
        painter.drawImage(part.topLeft(), m_image, part);
    }
    if (m_image.isNull()) return;
    painter.setClipRegion(event->region());
    const QRect picture(QPoint(0, 0), m_image.size());
    const int right = picture.right() + 1;
    const int bottom = picture.bottom() + 1;
    // Each row's last pixel to the right, each column's last pixel below, the corner's pixel
    // beyond both.
    if (width() > right)
        painter.drawImage(QRect(right, 0, width() - right, picture.height()), m_image,
                          QRect(picture.right(), 0, 1, picture.height()));
    if (height() > bottom)
        painter.drawImage(QRect(0, bottom, picture.width(), height() - bottom), m_image,
                          QRect(0, picture.bottom(), picture.width(), 1));
    if (width() > right && height() > bottom)
        painter.fillRect(QRect(right, bottom, width() - right, height() - bottom),
                         m_image.pixelColor(picture.bottomRight()));
}

} // namespace korvane
