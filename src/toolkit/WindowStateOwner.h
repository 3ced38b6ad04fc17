#pragma once

#include "toolkit/WindowStateRules.h"

#include <QObject>
#include <QRect>
#include <qwindowdefs.h>

class QTimer;
class QWidget;

namespace korvane {

// Owns the state and place of one top-level window: what the program asks for and what the
// window system shows, reconciled by WindowStateRules. It carries out the rules' requests on the
// window, and feeds them what the window manager shows, read from the server whenever the server
// tells of a change. Where no window manager runs (the offscreen platform, a bare display) the
// toolkit carries the requests out and the window shows at once what was asked.
class WindowStateOwner : public QObject {
  public:
    explicit WindowStateOwner(QWidget& window);
    ~WindowStateOwner() override;

    // 0 normal, 1 minimised, 2 maximised.
    int state() const { return m_rules.state(); }
    void askState(int state);
    void holdNormal() { m_rules.holdNormal(); }
    void releaseNormal();

    // The client area and the outer rectangle as the program measures them, and the frame a
    // resize of the outer size keeps.
    QRect client() const { return m_rules.client(); }
    QRect outer() const { return m_rules.outer(); }
    QMargins frame() const { return m_rules.frame(); }
    // The client size asked for the normal state.
    QSize normalSize() const { return m_rules.normalSize(); }

    // The window system shows what the program asked for, as far as the program has read it.
    bool showsAsAsked() const { return m_rules.showsAsAsked(); }

    void askClientSize(QSize size);
    void askClientPlace(QPoint topLeft);
    void askOuterPlace(QPoint topLeft);
    // A window whose border gives it one size is held at its size in the normal state.
    void setFixedSize(bool fixed);
    // The window is about to take a frame or to lose it: told before the toolkit writes the new
    // flags, so that the window manager's moves on the way are not taken for the desktop's.
    void framesChanging(bool framed);
    // The window's frame flags changed: it may have a frame now, or none.
    void framesChanged();
    // Shows or hides the window through the toolkit.
    void setVisible(bool visible);

  private:
    void followToolkit();
    void carryOut();
    void carryOut(const WindowRequest& request);
    void placeWidget(const QRect& client);
    void holdSize();
    void readServer();
    void followNativeWindow(const ShownWindow& shown);
    // A window manager answers for the window: it shows the window's state and place on the
    // server.
    bool managed() const;
    void reportWhatTheToolkitShows();
    // Waits, a moment at most, until the window manager has let go of the native window the
    // program unmapped.
    void waitWithdrawn();
    // Maps the window again where the window manager has not answered its map.
    void mapAgain();
    // The window manager has not answered the map within the bound.
    void mapBoundPassed();

    QWidget& m_window;
    WindowStateRules m_rules;
    // The geometry the owner last gave the widget, and the client area the server showed last,
    // and whether it showed the window as an icon.
    QRect m_given;
    QRect m_shownClient;
    bool m_shownIconic = false;
    bool m_fixedSize = false;
    bool m_readQueued = false;
    bool m_unmappedMeanwhile = false;
    // The window was unmapped, and the server has not shown it withdrawn since; the native window
    // unmapped. The widget may lose its native window's id while it is hidden (a change of its
    // frame flags) and take the same native window again as it is shown.
    bool m_unmapUnread = false;
    WId m_unmappedWindow = 0;
    // The program hid the window under a window manager, and has not shown it again.
    bool m_withdrawnByProgram = false;
    bool m_underManager = false;
    bool m_carrying = false;
    // The bound within which the window manager is to answer a map, longer after each map it did
    // not answer (a loaded machine).
    QTimer* m_mapBound = nullptr;
    int m_mapBoundMs = 0;
};

} // namespace korvane
