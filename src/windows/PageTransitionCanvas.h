#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace korvane {

class TransitionEngine;

// The box a page transition is drawn on: it covers the window's client area above every page
// object while the transition plays and is hidden otherwise. It keeps the old page's picture
// from the start of a page load until the transition. From that start until the transition
// takes over, it also covers the window with the old page, so that no frame of a page still
// being built, or of the new page before its transition, is ever seen: the whole client area,
// also when the window grows meanwhile (a page passed over of another size), where the old
// page's edge is drawn out over what lies beyond its picture. While it covers the window, the
// window draws nothing but the cover, and that only when the window system asks for it: the
// screen already shows the old page, and drawing a page under construction, hidden as it is,
// cost more than building it on a page of thousands of objects. The window system fills what it
// shows of the window before the window draws (the part a growing window grows by) with the
// cover too, its edge drawn out, not with what lay under the window.
class PageTransitionCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit PageTransitionCanvas(QWidget* window);
    ~PageTransitionCanvas() override;

    // At the start of a page load, before the old page's objects go: photographs the window and,
    // when the window is on the screen, covers it with that picture. A cover still up stays,
    // with its picture.
    void keepOldPage();
    const QImage& oldPage() const { return m_oldPage; }
    const QImage& newPage() const { return m_newPage; }
    const QImage& shown() const { return m_image; }
    // Whether the old page covers the window until the transition.
    bool covering() const { return m_covering; }
    // Shows the live page again without a transition (a page that failed to build, or the
    // first page).
    void uncover();

    // After the new page is built and shown: photographs it, covers it with the old page and
    // plays the code's transition, then hides. A code that names none leaves the page as it is.
    // Returns whether a transition played.
    bool play(const QString& code);
    bool play(const QString& code, TransitionEngine& engine);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Stops the window's drawing while the cover is up, and starts it again.
    void holdDrawing();
    void releaseDrawing();
    // Marks the window's whole area, as one piece, for drawing.
    void markWholeWindow();
    // Draws the cover where the window system asks for the window while its drawing is held.
    void drawExposed(QObject* platformWindow, QEvent* expose);

    QWidget* m_window;
    // The old pages are photographed into two images in turn: by the time one comes round again,
    // the build that took it is over and nothing holds it any more (else a new image is made).
    QImage m_takes[2];
    int m_nextTake = 0;
    QImage m_oldPage;
    QImage m_newPage;
    QImage m_image;
    bool m_covering = false;
    bool m_drawingHeld = false;
    // The platform window watched for exposures while the window's drawing is held.
    QPointer<QWindow> m_heldWindow;
};

} // namespace korvane
