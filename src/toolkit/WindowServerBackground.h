#pragma once

class QImage;
class QWidget;

namespace korvane::WindowServerBackground {

// The background the X server fills a window's newly shown parts with, at once, before the
// program draws them (a window that grows, a part that another window left). The program's
// windows have none: the server then leaves what lay there (the window manager's frame, the
// desktop) until the program's drawing comes, a frame or two later.

// Gives the top-level `window` the picture as its background, at its top left, with each row's
// last pixel drawn out to the right, each column's last pixel drawn out below and the corner's
// pixel beyond both, over the screen's size (or the window's, when larger): what the window
// shows while a picture of it covers it whole, the window growing or not. The picture is in the
// window's pixels. False where there is no X11 display, or the server keeps pixels in a way
// this does not write; the window's background then stays as it was.
bool setDrawnOut(QWidget& window, const QImage& picture);

// Takes the background away again: the window has none.
void clear(QWidget& window);

} // namespace korvane::WindowServerBackground
