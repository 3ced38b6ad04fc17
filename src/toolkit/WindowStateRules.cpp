#include "toolkit/WindowStateRules.h"

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

// Places asked for while the window manager has yet to carry out the earlier ones: a page build
// asks for a few at most.
constexpr size_t kMostPlacesOnTheirWay = 16;

// A corner asked for within a pixel of the centred one is the centred one: the program centres
// in twips, which round to either pixel.
bool nearly(QPoint a, QPoint b) {
    return qAbs(a.x() - b.x()) <= 1 && qAbs(a.y() - b.y()) <= 1;
}

QPoint topLeftOf(const QMargins& frame) {
    return {frame.left(), frame.top()};
}

// Where the client area stands in the frame; a window without a frame reported stands at 0,0.
QPoint frameCorner(const std::optional<QMargins>& frame) {
    return frame ? topLeftOf(*frame) : QPoint();
}

QSize sizeOf(const QMargins& frame) {
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

} // namespace

void WindowStateRules::askState(int state) {
    if (state == 1) {
        m_minimised = true;
    } else {
        m_minimised = false;
        m_state = state == 2 ? 2 : 0;
        // A hidden window holds nothing back: it is mapped in the state asked for last.
        if (!m_visible) m_heldMaximised = false;
    }
    reconcile();
}

void WindowStateRules::holdNormal() {
    if (m_holds++ == 0) m_heldMaximised = m_visible && m_state == 2;
}

void WindowStateRules::releaseNormal() {
    if (m_holds == 0 || --m_holds > 0) return;
    m_heldMaximised = false;
    reconcile();
}

bool WindowStateRules::maximisedWanted() const {
    return m_state == 2 || (m_holds > 0 && m_heldMaximised);
}

int WindowStateRules::state() const {
    return m_minimised ? 1 : m_state;
}

QMargins WindowStateRules::frameAround() const {
    return m_framed ? m_normalFrame.value_or(QMargins()) : QMargins();
}

QMargins WindowStateRules::frame() const {
    return frameAround();
}

QPoint WindowStateRules::outerCorner() const {
    switch (m_anchor) {
    case Anchor::Client:
        return m_anchorPoint - topLeftOf(frameAround());
    case Anchor::Outer:
        return m_anchorPoint;
    case Anchor::CentredEarlier:
        return centredCorner(m_centredSize);
    case Anchor::Centred:
        break;
    }
    return centredCorner(m_size);
}

QPoint WindowStateRules::centredCorner(QSize client) const {
    const QSize outer = client + sizeOf(frameAround());
    return m_screen.topLeft() +
           QPoint((m_screen.width() - outer.width()) / 2, (m_screen.height() - outer.height()) / 2);
}

QRect WindowStateRules::normal() const {
    return {outerCorner() + topLeftOf(frameAround()), m_size};
}

bool WindowStateRules::measuresMaximised() const {
    // While a return to the normal state can be held back (a page is built), the window is
    // measured and placed in the normal geometry it returns to, whatever state the page asks
    // for on the way.
    return m_visible && m_state == 2 && m_shown.maximised && m_holds == 0;
}

QRect WindowStateRules::client() const {
    if (measuresMaximised()) return m_shown.client;
    return normal();
}

QRect WindowStateRules::outer() const {
    if (measuresMaximised()) return m_shown.client.marginsAdded(m_shown.frame.value_or(QMargins()));
    return normal().marginsAdded(frameAround());
}

bool WindowStateRules::showsAsAsked() const {
    if (!m_visible) return true;
    const bool iconic = m_shown.managed == ShownWindow::Managed::Iconic;
    // A frame still on its way to a normal window moves it as the window manager sees fit: the
    // window does not stand where it will until the frame is drawn. A maximised window's frame
    // is drawn as it returns.
    return m_managed && !m_pendingMaximised && !m_pendingIconic && m_placesOnTheirWay.empty() &&
           !(m_framePending && showsNormal()) && iconic == m_minimised &&
           (m_minimised || m_shown.maximised == maximisedWanted());
}

void WindowStateRules::setAnchor(Anchor anchor, QPoint point) {
    m_anchor = anchor;
    m_anchorPoint = point;
    // The program centres a window by putting it where centring puts it.
    if (m_anchor != Anchor::Centred && !m_screen.isEmpty()) {
        const QPoint asked = m_anchor == Anchor::Outer ? point : point - topLeftOf(frameAround());
        m_anchor = Anchor::Centred;
        if (!nearly(asked, outerCorner())) {
            m_anchor = anchor;
            m_anchorPoint = point;
        }
    }
}

void WindowStateRules::askClientSize(QSize size) {
    // A window centred once keeps its frame's corner when it is sized again (the next page sizes
    // it, and may give it a frame): only a page that centres the window again centres it.
    // A window centred with a frame the window manager has not drawn yet (a maximised first page)
    // keeps the corner that centring gives once the frame is known.
    if (m_anchor == Anchor::Centred && m_framed && !m_normalFrame) {
        m_anchor = Anchor::CentredEarlier;
        m_centredSize = m_size;
    } else if (m_anchor == Anchor::Centred ||
               (m_anchor == Anchor::CentredEarlier && (m_normalFrame || !m_framed))) {
        m_anchorPoint = outerCorner();
        m_anchor = Anchor::Outer;
    }
    size = size.expandedTo(QSize(1, 1));
    if (size == m_size) return;
    m_size = size;
    reconcile();
}

void WindowStateRules::askClientPlace(QPoint topLeft) {
    setAnchor(Anchor::Client, topLeft);
    reconcile();
}

void WindowStateRules::askOuterPlace(QPoint topLeft) {
    setAnchor(Anchor::Outer, topLeft);
    reconcile();
}

void WindowStateRules::holdSize(bool held) {
    m_sizeHeld = held;
}

void WindowStateRules::askFramed(bool framed) {
    if (framed == m_framed) return;
    // Where the window stands keeps the anchor it was given: a client-area corner stays where it
    // is, a frame's corner or a centred window moves its client area by the new frame.
    m_framed = framed;
    // Until the window manager has drawn (or taken away) the frame, the moves it makes to the
    // window are its own.
    m_framePending = m_visible;
    m_refitDue = m_visible && m_shown.maximised;
    reconcile();
}

void WindowStateRules::workAreaChanged(QRect area) {
    m_workArea = area;
}

void WindowStateRules::screenChanged(QRect screen) {
    if (screen == m_screen) return;
    m_screen = screen;
    reconcile();
}

void WindowStateRules::askVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    m_managed = false;
    m_shown = ShownWindow{};
    m_normalSizeShown = QSize();
    m_pendingMaximised.reset();
    m_pendingIconic.reset();
    dropPendingPlace();
    m_framePending = false;
    m_refitDue = false;
    m_sizeGivenBackAt.reset();
    if (!visible) {
        m_withdrawn = false;
        m_placedHidden.reset();
        request(WindowRequest::Kind::Unmap);
        return;
    }
    // A hidden window comes back on the screen in the normal state, never as an icon; the state
    // asked for last follows once the window manager has taken it.
    m_mapStateUnsure = !m_withdrawn;
    m_minimised = false;
    m_heldMaximised = false;
    request(WindowRequest::Kind::Map, normal());
}

void WindowStateRules::mapUnanswered() {
    if (mapAwaited()) request(WindowRequest::Kind::Restore);
}

bool WindowStateRules::showsNormal() const {
    return m_visible && m_managed && m_shown.managed == ShownWindow::Managed::Normal &&
           !m_shown.maximised;
}

void WindowStateRules::report(const ShownWindow& shown) {
    followReport(shown);
    reconcile();
}

void WindowStateRules::followReport(const ShownWindow& shown) {
    // A hidden window has only its frame to tell, and that the window manager has withdrawn it.
    if (!m_visible) {
        if (m_framed && shown.frame && !shown.frame->isNull()) m_normalFrame = shown.frame;
        if (shown.managed == ShownWindow::Managed::Withdrawn) m_withdrawn = true;
        return;
    }
    const ShownWindow before = m_shown;
    const bool wasManaged = m_managed;
    m_shown = shown;
    m_managed = shown.managed != ShownWindow::Managed::Withdrawn;
    if (!m_managed) {
        // A window mapped before the window manager had withdrawn it, which it then withdrew
        // (it unmapped it after the map), lost the map to the withdrawal: it is mapped again.
        // A second map of a window that the window manager did take does nothing.
        // A window the window manager took and then withdrew while the program keeps it shown
        // lost the map the same way, the withdrawal read only after the map was taken.
        if ((!wasManaged && m_mapStateUnsure && shown.unmappedMeanwhile) || wasManaged)
            request(WindowRequest::Kind::Restore);
        return;
    }
    // The answers first: the frame of a window the window manager has just returned is the frame
    // of its normal state.
    const bool stateChanged = followState(before, shown) || !wasManaged;
    followFrame(before, shown);
    const bool placedElsewhere = placeAnsweredElsewhere(before, shown);
    if (const auto pending = pendingPlace();
        pending && (shown.client == *pending || shown.maximised || placedElsewhere))
        dropPendingPlace();
    if (placedElsewhere) {
        standWhereShown(shown.client);
        m_placedTarget = normal();
    }
    // A place on its way to a window that became an icon is given again once it is restored: a
    // window manager may leave an icon where it stands.
    if (pendingPlace() && shown.managed == ShownWindow::Managed::Iconic) {
        dropPendingPlace();
        m_placeDue = true;
    }
    // The window manager has placed the window anew (mapped it, returned it from the maximised
    // state, drawn its frame anew, which moves the client area as the window manager sees fit,
    // also after a place asked before): where the program wants it is given again.
    const bool framedAnew = wasManaged && frameCorner(before.frame) != frameCorner(shown.frame);
    if (framedAnew) dropPendingPlace();
    if (!wasManaged || (before.maximised && !shown.maximised) || framedAnew) m_placeDue = true;
    // A window the desktop restored from an icon stands where it stood as the icon, and one the
    // desktop minimised stands where it stood as it went: the desktop may have moved it meanwhile.
    const bool maximisedAlike = before.maximised == shown.maximised;
    const bool restored = before.managed == ShownWindow::Managed::Iconic &&
                          shown.managed == ShownWindow::Managed::Normal && maximisedAlike;
    const bool minimised = before.managed == ShownWindow::Managed::Normal &&
                           shown.managed == ShownWindow::Managed::Iconic && maximisedAlike;
    if (wasManaged && (!stateChanged || restored) && !placedElsewhere &&
        heldSizeLost(before, shown, restored)) {
        // A held window that another size shows was resized by a move the window manager
        // carried out (fluxbox adds the title's height to a pager's move): it is given its size
        // back, also where the size shows only as the window comes back from the icon (the
        // window was minimised before the move's size was told). Away from every place asked
        // for, the move was the desktop's, and the window stays where it was put.
        const QPoint shownAt = shown.client.topLeft();
        const bool atPlaceAsked =
            std::any_of(m_placesOnTheirWay.begin(), m_placesOnTheirWay.end(),
                        [&](const QRect& place) { return place.topLeft() == shownAt; });
        dropPendingPlace();
        m_sizeGivenBackAt = shown.client;
        if (atPlaceAsked) {
            m_placeDue = true;
        } else {
            // The desktop may move the window on before the window manager takes the size back
            // (a pager sends a burst of moves as its user drags): the size alone is given back,
            // where the window manager keeps the window, never with a place read on the way.
            standWhereShown(shown.client);
            m_placedTarget = normal();
            request(WindowRequest::Kind::Resize, normal());
        }
    } else if (wasManaged && (!stateChanged || restored || minimised) && !placedElsewhere) {
        followMove(before, shown);
    }
    if (shown.managed == ShownWindow::Managed::Normal && !shown.maximised) {
        m_normalSizeShown = shown.client.size();
        if (m_normalSizeShown == m_size) m_sizeGivenBackAt.reset();
    }
}

bool WindowStateRules::placeAnsweredElsewhere(const ShownWindow& before,
                                              const ShownWindow& shown) const {
    // A place that would put part of the window past the work area is answered by a window
    // manager that keeps windows within it (metacity, icewm, kwin, xfwm4 at times) with another
    // place, at the size asked for, up or to the left of the one asked for, and none of the
    // places asked for on the way; or with no move at all, where it keeps the window where it
    // stands. The window stands there for the program, as where the desktop moves it. Moves of
    // a frame drawn anew are the window manager's own, and a place within the work area is
    // carried out as asked (a window manager can show an older place on the way).
    const auto normalShown = [](const ShownWindow& window) {
        return window.managed == ShownWindow::Managed::Normal && !window.maximised;
    };
    const std::optional<QRect> pending = pendingPlace();
    const QRect area = m_workArea.isEmpty() ? m_screen : m_workArea;
    const bool pastArea =
        pending && !area.isEmpty() && !area.contains(pending->marginsAdded(frameAround()));
    if (!pastArea || m_framePending || m_placeDue || !normalShown(before) || !normalShown(shown) ||
        frameCorner(before.frame) != frameCorner(shown.frame) ||
        shown.client.size() != pending->size() || shown.client.x() > pending->x() ||
        shown.client.y() > pending->y())
        return false;
    return std::find(m_placesOnTheirWay.begin(), m_placesOnTheirWay.end(), shown.client) ==
           m_placesOnTheirWay.end();
}

bool WindowStateRules::heldSizeLost(const ShownWindow& before, const ShownWindow& shown,
                                    bool restored) const {
    // The window showed the size it is held at (last in the normal state, for a window back from
    // the icon), or the size it was last given its size back from (the desktop's next move can
    // come before the window manager gives the size back), and shows another that no place asked
    // for; a frame on its way or drawn anew and a place due move and size the window anew as it
    // is, and a window on its way from another size (a return from the maximised state) passes
    // through sizes of the window manager's own. A size is given back once where the window
    // shows it, so that a window manager that keeps a size of its own is not asked without end.
    const bool showedHeld = m_normalSizeShown == m_size ||
                            (m_sizeGivenBackAt && m_normalSizeShown == m_sizeGivenBackAt->size());
    if (!m_sizeHeld || !showsNormal() || maximisedWanted() || m_framePending || m_placeDue ||
        (before.managed != ShownWindow::Managed::Normal && !restored) || before.maximised ||
        frameCorner(before.frame) != frameCorner(shown.frame) || !showedHeld ||
        shown.client == m_sizeGivenBackAt)
        return false;
    const QSize size = shown.client.size();
    return size != m_size && std::none_of(m_placesOnTheirWay.begin(), m_placesOnTheirWay.end(),
                                          [&](const QRect& place) { return place.size() == size; });
}

void WindowStateRules::followFrame(const ShownWindow& before, const ShownWindow& shown) {
    // The frame drawn around the window in the normal state; a maximised window's frame can lack
    // its borders. A window manager can report the return of a maximised window, more than once,
    // before it draws the normal frame again: the maximised frame is not taken for another normal
    // one known before until another frame shows. Where it is the frame the window has in the
    // normal state (a window manager that draws one frame in both states, a window without a
    // frame), the normal frame is drawn. A window returned while its frame still stands where the
    // maximised window's frame stood shows the frame the window manager drew on it maximised,
    // also where the program never read that frame while the window was maximised (openbox draws
    // a frame asked for on the maximised window as it returns it).
    if (shown.maximised) m_maximisedFrame = shown.frame;
    if (shown.maximised || m_pendingMaximised) return;
    if (!shown.frame) {
        // A window manager tells no frame of a window it has not framed since it took it (kwin
        // writes the extents only as it decorates the window): a window that asks for none
        // shows none, also where a frame was asked and taken back before the window manager
        // read it, and no frame is on its way.
        if (!m_framed) m_framePending = false;
        return;
    }
    if (before.maximised) {
        m_maximisedFrameLingers = true;
        if (before.frame &&
            shown.client.marginsAdded(*shown.frame) == before.client.marginsAdded(*before.frame))
            m_maximisedFrame = shown.frame;
    }
    if (m_maximisedFrameLingers && shown.frame == m_maximisedFrame && m_normalFrame &&
        *shown.frame != frameAround())
        return;
    m_maximisedFrameLingers = false;
    if (m_framed && !shown.frame->isNull()) {
        m_normalFrame = shown.frame;
        m_framePending = false;
    } else if (m_framed == !shown.frame->isNull()) {
        m_framePending = false;
    }
}

bool WindowStateRules::followState(const ShownWindow& before, const ShownWindow& shown) {
    using Managed = ShownWindow::Managed;
    // The window manager's answers to what was asked, and what the desktop did meanwhile.
    bool changed = false;
    if (m_pendingMaximised) {
        if (*m_pendingMaximised == shown.maximised) m_pendingMaximised.reset();
    } else if (before.managed != Managed::Withdrawn && before.maximised != shown.maximised) {
        m_state = shown.maximised ? 2 : 0;
        m_heldMaximised = false;
        changed = true;
    }
    const bool iconic = shown.managed == Managed::Iconic;
    if (m_pendingIconic && *m_pendingIconic && !iconic && shown.unmappedMeanwhile) {
        // Minimised and restored by the desktop before this report.
        m_pendingIconic.reset();
        m_minimised = false;
        changed = true;
    } else if (m_pendingIconic) {
        if (*m_pendingIconic == iconic) m_pendingIconic.reset();
    } else if ((before.managed == Managed::Iconic) != iconic) {
        // The window is never mapped as an icon: one that is an icon when the window manager
        // first shows it was minimised by the desktop meanwhile.
        m_minimised = iconic;
        changed = true;
    }
    return changed;
}

void WindowStateRules::followMove(const ShownWindow& before, const ShownWindow& shown) {
    // A normal window that stands elsewhere than before and than the program put it, with
    // nothing asked on its way, was moved or resized by the desktop: the program keeps it there.
    // A frame drawn anew with its top-left elsewhere moves the client area by itself.
    // Reports while the window stays an icon are no moves: the window stands where the desktop
    // restores it.
    const bool fromIcon = before.managed == ShownWindow::Managed::Iconic &&
                          shown.managed == ShownWindow::Managed::Normal;
    const bool settled =
        frameCorner(before.frame) == frameCorner(shown.frame) && !m_framePending &&
        !m_pendingMaximised && !m_pendingIconic && m_placesOnTheirWay.empty() && !m_placeDue &&
        (before.managed == ShownWindow::Managed::Normal || fromIcon) && !before.maximised;
    // A window restored from an icon was moved by the desktop only where the program asked for
    // no other place meanwhile (a page built while it was an icon is placed as the window is
    // restored): a window manager may place the window anew as it restores it (openbox), and
    // the page's place holds.
    const bool moved = fromIcon ? normal() == m_placedTarget && shown.client != m_placedTarget
                                : shown.client != before.client && shown.client != m_placedTarget;
    const bool toIcon = before.managed == ShownWindow::Managed::Normal &&
                        shown.managed == ShownWindow::Managed::Iconic && !shown.maximised;
    if (!settled || !moved || !(showsNormal() || toIcon) || maximisedWanted()) return;
    // A window held at one size keeps it: a size it lost is given back where the desktop moved
    // the window. One that keeps its size stands there as it is, like any other: the window
    // manager may show it on its way somewhere (to the icon and back), and it is not put there.
    if (!m_sizeHeld) m_size = shown.client.size().expandedTo(QSize(1, 1));
    standWhereShown(shown.client);
    if (m_sizeHeld && shown.client.size() != m_size) return;
    m_placedTarget = normal();
}

void WindowStateRules::standWhereShown(const QRect& client) {
    m_anchor = Anchor::Outer;
    m_anchorPoint = client.topLeft() - topLeftOf(frameAround());
}

void WindowStateRules::reconcile() {
    if (!m_visible) {
        // A hidden window takes its place at once; the window system learns it when it is mapped.
        const QRect target = normal();
        if (m_placedHidden != target) {
            m_placedHidden = target;
            request(WindowRequest::Kind::Place, target);
        }
        return;
    }
    // The window manager maps the window in the state it was mapped with; what was asked meanwhile
    // follows once it has.
    if (!m_managed) return;
    const bool iconic = m_shown.managed == ShownWindow::Managed::Iconic;
    if (m_pendingIconic || m_pendingMaximised) return;
    // While a page is built, its state is asked for once the page is: the window manager then
    // maximises the window with the frame the page gives it (one that changes the frame of a
    // maximised window can keep the client area where it stood, half under the title), and an
    // icon that a page built hidden withdraws is not restored on the way.
    const bool maximised = maximisedWanted();
    const bool stateChanges =
        m_minimised != iconic || (!m_minimised && maximised != m_shown.maximised);
    if (m_holds > 0 && stateChanges) return;
    if (m_minimised) {
        if (!iconic) {
            m_pendingIconic = true;
            request(WindowRequest::Kind::Minimise);
        }
        return;
    }
    if (iconic) {
        m_pendingIconic = false;
        request(WindowRequest::Kind::Restore);
        return;
    }
    if (maximised != m_shown.maximised) {
        // A place on its way meets the maximised window; the normal place is given again once
        // the window manager has returned the window.
        if (maximised) dropPendingPlace();
        m_pendingMaximised = maximised;
        request(maximised ? WindowRequest::Kind::Maximise : WindowRequest::Kind::Unmaximise);
        return;
    }
    if (maximised) {
        refitMaximised();
        return;
    }
    m_refitDue = false;
    placeNormal();
}

bool WindowStateRules::fitsWorkArea() const {
    // The client area stands within the work area, and its frame covers it; only the frame's
    // borders may stand beyond it (icewm leaves them past the edges), never its title.
    const QRect area = m_workArea.isEmpty() ? m_screen : m_workArea;
    const QMargins frame = m_shown.frame.value_or(QMargins());
    const QRect outer = m_shown.client.marginsAdded(frame);
    const QMargins borders(frame.left(), frame.left(), frame.right(), frame.bottom());
    return area.isEmpty() || (area.contains(m_shown.client) && outer.contains(area) &&
                              area.marginsAdded(borders).contains(outer));
}

void WindowStateRules::refitMaximised() {
    // A window manager may keep a maximised window's client area, or its size, as the frame
    // comes or goes (fluxbox, for any program's window): the title stands above the screen's
    // edge, or the client area's lowest part under a panel, or the frame's place stays bare.
    // It fits the window anew only as it maximises it again, once the window has returned (a
    // return and a maximise sent together keep the stale frame). The window is checked once
    // the window manager shows the frame asked for, and returned only where it stands off the
    // work area, once the page that changed the frame is built.
    if (!m_refitDue || m_holds > 0 || !m_shown.frame) return;
    if (m_framed == m_shown.frame->isNull()) return;
    m_refitDue = false;
    if (fitsWorkArea()) return;
    m_pendingMaximised = false;
    request(WindowRequest::Kind::Unmaximise);
}

void WindowStateRules::placeNormal() {
    // A window is placed when the program asks for another place or size, or when the window
    // manager has placed it anew; otherwise it stands where the window system keeps it.
    const QRect target = normal();
    if (target == m_placedTarget && !m_placeDue) return;
    m_placeDue = false;
    m_placedTarget = target;
    // The window is placed again where it still stands when the window manager has yet to carry
    // out a place asked before: it would end there.
    const std::optional<QRect> pending = pendingPlace();
    if ((m_shown.client == target && !pending) || pending == target) return;
    // The window manager may still carry out the places before this one on its way.
    if (m_placesOnTheirWay.size() >= kMostPlacesOnTheirWay)
        m_placesOnTheirWay.erase(m_placesOnTheirWay.begin());
    m_placesOnTheirWay.push_back(target);
    request(WindowRequest::Kind::Place, target);
}

std::optional<QRect> WindowStateRules::pendingPlace() const {
    if (m_placesOnTheirWay.empty()) return std::nullopt;
    return m_placesOnTheirWay.back();
}

void WindowStateRules::dropPendingPlace() {
    m_placesOnTheirWay.clear();
}

void WindowStateRules::request(WindowRequest::Kind kind, QRect client) {
    m_requests.push_back(WindowRequest{kind, client});
}

std::vector<WindowRequest> WindowStateRules::takeRequests() {
    return std::exchange(m_requests, {});
}

} // namespace korvane
