#pragma once

#include <QPoint>
#include <QRgb>
#include <QSize>

#include <xcb/xcb.h>

#include <optional>

namespace korvane::test {

// The pixels of a window as the screen shows them, read on a connection of the test's own, so
// that no event of the program's connection is taken or answered meanwhile. A read is one
// request to the server: a watch that reads often is held up by a busy machine only once a read.
class ScreenReader {
  public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool connected() const;
    // The window's size on the server.
    QSize size(xcb_window_t window) const;
    // The colour the screen shows at a point of the window (24-bit pixels); none where the
    // window cannot be read there.
    std::optional<QRgb> pixel(xcb_window_t window, QPoint at) const;

  private:
    xcb_connection_t* m_link;
};

} // namespace korvane::test
