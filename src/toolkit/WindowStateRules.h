#pragma once

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// What the window system shows of a top-level window at one moment, read from the server: the
// window manager's state of it (WM_STATE), whether it shows it maximised (both maximised flags of
// _NET_WM_STATE), where its client area stands on the screen, and the frame the window manager
// draws around it (_NET_FRAME_EXTENTS), when it has said.
struct ShownWindow {
    enum class Managed { Withdrawn, Normal, Iconic };
    Managed managed = Managed::Withdrawn;
    bool maximised = false;
    QRect client;
    std::optional<QMargins> frame;
    // The window manager unmapped the window since the last report, as it does to show a window
    // as an icon: a minimise it carried out may already be undone by the desktop.
    bool unmappedMeanwhile = false;
};

// What the window system is asked to do to the window.
struct WindowRequest {
    enum class Kind {
        // Put the client area at `client` (a hidden window takes it at once).
        Place,
        Maximise,
        Unmaximise,
        // Show the window as an icon, or bring an iconic window back.
        Minimise,
        Restore,
        // Map the hidden window at `client`, in the normal state; or withdraw it.
        Map,
        Unmap,
        // Give the client area the size of `client` where the window manager keeps the window: a
        // place sent with the size could be older than moves it has still to carry out.
        Resize,
    };
    Kind kind;
    QRect client;

    bool operator==(const WindowRequest&) const = default;
};

// The one set of rules that keeps a top-level window's state and place: what the program asks
// for (normal, minimised or maximised; the client size; where the window stands; shown or
// hidden; a frame or none) against what the window system shows, whoever acted (the program,
// the desktop, the window manager). It needs no display: it takes what the program asks and
// what the window system reports, and gives the requests that bring the two together. Reports
// are read from the server after every request given so far was sent, so a report that does not
// show a request's effect yet means only that the window manager has not carried it out yet.
//
// The rules:
// - "Maximised" and "minimised" are what the window manager says. A change the program did not
//   ask for (the desktop maximised, returned, minimised or restored the window) becomes what the
//   program reads and keeps.
// - A maximised window is never resized or moved: the size and place asked for meanwhile are
//   kept for its normal state, and given once the window manager has returned it, whatever
//   geometry the window manager returned it to.
// - Where the window stands in the normal state is its client area's corner, its frame's corner
//   (Left and Top), or centred on the screen with its frame, as the program asked last; a frame
//   that comes or changes later moves the client area so that this holds again. Where the desktop
//   moved a normal window, the frame's corner stays there.
// - While a page is built, its state is asked of the window manager once the page is built,
//   with the frame the page gives the window; a maximised page after a maximised one never
//   passes through the normal state, unless the window manager shows it, in its new frame, off
//   the work area: it is then returned and maximised again, which fits it anew.
// - A hidden window takes what is asked at no cost. It is mapped in the normal state, never as
//   an icon, and given the state asked for last once the window manager has taken it: a window
//   mapped with the maximised state set can be shown with the maximised flags at its own size, or
//   without them (a window that was an icon, under most window managers).
class WindowStateRules {
  public:
    // The program's side. `state` is 0 normal, 1 minimised, 2 maximised; a minimised window
    // returns to the state it had, normal or maximised.
    void askState(int state);
    void holdNormal();
    void releaseNormal();
    void askClientSize(QSize size);
    void askClientPlace(QPoint topLeft);
    void askOuterPlace(QPoint topLeft);
    // The window asks for a frame or for none; without a frame its outer rectangle is its client
    // area from now on, whatever the window manager still draws.
    void askFramed(bool framed);
    // A window held at one size in the normal state: the desktop moves it, but it keeps its size.
    void holdSize(bool held);
    void askVisible(bool visible);
    // The screen the window is centred on, and the part of it the window manager keeps windows
    // within (without its panels).
    void screenChanged(QRect screen);
    void workAreaChanged(QRect area);

    // The window system's side.
    void report(const ShownWindow& shown);

    // What the program reads: 0, 1 or 2; the client area and the outer rectangle (in the normal
    // state, the ones it returns to; maximised, the ones shown); the frame a resize of the outer
    // size keeps.
    int state() const;
    QRect client() const;
    QRect outer() const;
    QMargins frame() const;
    QSize normalSize() const { return m_size; }
    bool visible() const { return m_visible; }
    // The window is to be shown maximised: the program asks for it, or a held return has not
    // been given yet.
    bool maximisedWanted() const;
    // The window manager shows the window maximised now.
    bool shownMaximised() const { return m_visible && m_shown.maximised; }

    // The window system shows what was asked: nothing asked waits for the window manager.
    bool showsAsAsked() const;

    // The window is mapped, and the window manager has not taken it yet.
    bool mapAwaited() const { return m_visible && !m_managed; }
    // The window manager has not answered the map within the program's bound: whatever it dropped
    // (the map, or a withdrawal still on its way took it), the window is mapped again, so that it
    // is never lost.
    void mapUnanswered();

    // The requests to carry out, in order; each is taken once.
    std::vector<WindowRequest> takeRequests();

  private:
    // Where the window stands in the normal state: its client corner, its frame's corner,
    // centred at its size, or centred at an earlier size with a frame not known then.
    enum class Anchor { Client, Outer, Centred, CentredEarlier };

    QRect normal() const;
    bool measuresMaximised() const;
    QPoint outerCorner() const;
    QPoint centredCorner(QSize client) const;
    QMargins frameAround() const;
    bool showsNormal() const;
    void setAnchor(Anchor anchor, QPoint point);
    void followReport(const ShownWindow& shown);
    void followFrame(const ShownWindow& before, const ShownWindow& shown);
    // True when the desktop changed the window's state.
    bool followState(const ShownWindow& before, const ShownWindow& shown);
    void followMove(const ShownWindow& before, const ShownWindow& shown);
    // A window held at one size shows another that the program never asked for, also as it
    // comes back from the icon (`restored`).
    bool heldSizeLost(const ShownWindow& before, const ShownWindow& shown, bool restored) const;
    bool placeAnsweredElsewhere(const ShownWindow& before, const ShownWindow& shown) const;
    // The maximised window stands over the work area as the window manager shows it.
    bool fitsWorkArea() const;
    void refitMaximised();
    // The window stands in the normal state where its client area is shown, by its frame's
    // corner.
    void standWhereShown(const QRect& client);
    void reconcile();
    void placeNormal();
    std::optional<QRect> pendingPlace() const;
    void dropPendingPlace();
    void request(WindowRequest::Kind kind, QRect client = {});

    // Asked.
    int m_state = 0;
    bool m_minimised = false;
    bool m_visible = false;
    bool m_framed = true;
    bool m_sizeHeld = false;
    int m_holds = 0;
    bool m_heldMaximised = false;
    Anchor m_anchor = Anchor::Client;
    QPoint m_anchorPoint;
    QSize m_size{1, 1};
    QSize m_centredSize;
    QRect m_screen;
    QRect m_workArea;

    // Shown. The window is managed once the window manager has taken it in this life (mapped
    // it, or shown it as an icon).
    bool m_managed = false;
    // The window manager has withdrawn the hidden window as far as the program has read; a window
    // mapped before it had may lose the state it is mapped with.
    bool m_withdrawn = true;
    bool m_mapStateUnsure = false;
    ShownWindow m_shown;
    // The size of the client area when the window last showed in the normal state.
    QSize m_normalSizeShown;
    // The frame around the window in the normal state, once the window manager has said.
    std::optional<QMargins> m_normalFrame;
    // The frame of the window when it was last shown maximised, and whether the window manager
    // may still report it after the window's return.
    std::optional<QMargins> m_maximisedFrame;
    bool m_maximisedFrameLingers = false;

    // Asked and not yet shown.
    std::optional<bool> m_pendingMaximised;
    std::optional<bool> m_pendingIconic;
    // The places asked for since the window last showed one, the last the one pending: the window
    // manager may show any of them on its way to the last.
    std::vector<QRect> m_placesOnTheirWay;
    // The frame asked for (or its absence) that the window manager has not drawn yet.
    bool m_framePending = false;
    // The frame changed while the window manager showed the window maximised: once it shows the
    // new frame, the window is checked to stand over the work area.
    bool m_refitDue = false;
    // Where the window was last to stand in the normal state, and whether the window manager has
    // placed it anew since.
    std::optional<QRect> m_placedTarget;
    bool m_placeDue = false;
    // Where a hidden window was last put.
    std::optional<QRect> m_placedHidden;
    // Where the window showed when its held size was last given back, until it shows that size.
    std::optional<QRect> m_sizeGivenBackAt;

    std::vector<WindowRequest> m_requests;
};

} // namespace korvane
