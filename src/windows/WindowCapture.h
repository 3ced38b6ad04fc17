#pragma once

#include "controls/media/TransitionEngine.h"

#include <QImage>
#include <QString>

class QWidget;

namespace korvane {

// Photographs of what a window shows, for page transitions, and the ten page-transition effects
// by their codes.
class WindowCapture {
  public:
    // The rectangle (pixels) of the window's client area as drawn now, children included; a
    // null image when there is no window or the rectangle is empty.
    static QImage captureWindowArea(const QWidget* window, int left, int top, int width,
                                    int height);
    // The window's whole client area.
    static QImage captureFormClient(const QWidget* window);
    // The window's whole client area as the screen shows it, for the old page of a page change:
    // the image the window last put on the screen, after any drawing it still owes, instead of
    // drawing every object again. Where that image cannot stand for the window (not a shown
    // top-level window, content composed apart from it such as a web view, another pixel
    // ratio), the client area is drawn as captureFormClient draws it. Both give the same pixels.
    static QImage captureShownClient(QWidget* window);
    // The same, copied into `reuse` when it is an image of the window's size and format that
    // nothing else shares (the memory of an earlier photograph, already touched): a fresh image
    // of a whole window costs the system a page fault for every 4 KB. `asShown`, when given, tells
    // whether the image is what the screen shows, not the client area drawn apart.
    static QImage captureShownClient(QWidget* window, QImage& reuse, bool* asShown = nullptr);
    // The image a top-level window last put on the screen (its backing store) as it stands, shared
    // with the window: copy it before the window draws again. Null where it cannot be read.
    static QImage lastFrame(QWidget& window);

    // Whether the text names one of the ten page transitions ("wl", "wr", "wu", "wd", "wh",
    // "wv", "sp", "su", "rlh", "rlv"); letter case counts.
    static bool isPageTransition(const QString& code);
    // Plays the page transition of the code on the canvas, which shows the old page, from the
    // old page to the new one, with its own pacing. False when the code names none.
    static bool playPageTransition(const QString& code, QImage& canvas, const QImage& oldPage,
                                   const QImage& newPage, const TransitionEngine::Refresh& refresh,
                                   TransitionEngine& engine = TransitionEngine::shared());
};

} // namespace korvane
