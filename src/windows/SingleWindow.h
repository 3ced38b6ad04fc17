#pragma once

#include <QPointer>

namespace korvane {

// A window of which one exists at a time: made at its first use, made again after it was
// closed. Closing it destroys it, so a closed window is never reached again.
template <class W> class SingleWindow {
  public:
    static W& instance() {
        QPointer<W>& window = held();
        if (!window) window = new W();
        return *window;
    }
    static bool isOpen() { return !held().isNull(); }
    // Closes the window when one exists; nothing happens otherwise. The next use makes a new
    // one, also before the closed window is gone.
    static void closeIfOpen() {
        W* window = held().data();
        held().clear();
        if (window) window->close();
    }

  private:
    static QPointer<W>& held() {
        static QPointer<W> window;
        return window;
    }
};

} // namespace korvane
