#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace korvane {

// Keeps a top-level window's minimised state with the window system's. A window that the program
// minimised stays minimised in the toolkit's eyes when the desktop restores it (from its taskbar
// entry, or another program) before the program has handled the window manager's report of the
// minimise: the toolkit reads the window manager's states only when it handles the report, finds
// them normal again, and reports no change. The window would then come back minimised the next
// time it is shown, and asking it to minimise again would change nothing. An iconic window is not
// mapped, so a window that comes on the screen is not minimised.
class WindowStateFollower : public QObject {
  public:
    // `geometryChanged` runs when the window system has moved or resized the native window,
    // `cameOnScreen` when the window system has mapped it and shows it.
    WindowStateFollower(QWidget& window, std::function<void()> geometryChanged,
                        std::function<void()> cameOnScreen);

    // Follows the window's native window, which a show may have made anew.
    void watchNativeWindow();

    // The program shows the window. Until the window comes on the screen, a minimise that the
    // window system reports is the window manager mapping it as an icon from hints the toolkit
    // left behind, and is undone.
    void expectShown() { m_expectShown = true; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& m_window;
    std::function<void()> m_geometryChanged;
    std::function<void()> m_cameOnScreen;
    bool m_exposed = false;
    bool m_expectShown = false;
};

} // namespace korvane
