#include "PageSequenceRun.h"

#include "ColouredPage.h"
#include "runtime/WindowDecorations.h"
#include "support/MediaFixtures.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarWindow.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

// The back colour of shaped pages, which the shape cuts away: no page is drawn in it.
constexpr int kKeyColour = 0x808080;

// A title-bar skin with a frame colour.
const char* const kSkin = "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,False,"
                          "True,False,False,255\r\n";

constexpr int kNormalState = 1;
constexpr int kIconicState = 3;

std::string pointText(QPoint point) {
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

// Within a pixel in each direction: centring halves an odd number of pixels.
bool within1(QPoint a, QPoint b) {
    return qAbs(a.x() - b.x()) <= 1 && qAbs(a.y() - b.y()) <= 1;
}

QPoint centredCorner(QSize size) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

// Whether `outer` stands with its corner at `corner`, or, where the window would run past the
// screen's available area there, anywhere up and to the left of it within that area: window
// managers keep a window there where the program or the desktop would put part of it off, each
// its own way (metacity, icewm and kwin move it as far as it needs, xfwm4 at times back where it
// stood, at times not at all). The borders of the frame may stay past the area (icewm).
bool keptOnScreenFrom(const QRect& outer, const QMargins& frame, QPoint corner) {
    if (outer.topLeft() == corner) return true;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect withBorders =
        available.marginsAdded(QMargins(frame.left(), 0, frame.right(), frame.bottom()));
    return !available.contains(QRect(corner, outer.size())) && withBorders.contains(outer) &&
           outer.x() <= corner.x() && outer.y() <= corner.y();
}

} // namespace

SequenceStep go(int page) {
    return {SequenceStep::Go, page, {}};
}

SequenceStep step(SequenceStep::Action action) {
    return {action, 0, {}};
}

SequenceStep moveTo(QPoint corner) {
    return {SequenceStep::DesktopMove, 0, corner};
}

SequenceStep burstTo(QPoint corner, int moves, int gapMs) {
    return {SequenceStep::DesktopBurst, 0, corner, moves, gapMs};
}

SequenceStep dragBandBy(QPoint offset) {
    return {SequenceStep::BandDrag, 0, offset};
}

std::string stepText(const SequenceStep& step) {
    switch (step.action) {
    case SequenceStep::Go:
        return "page " + std::to_string(step.page);
    case SequenceStep::Min:
        return "\"min\"";
    case SequenceStep::TrayAndBack:
        return "\"try\" and the icon's return";
    case SequenceStep::DesktopMinimise:
        return "the desktop's minimise";
    case SequenceStep::DesktopRestore:
        return "the desktop's restore";
    case SequenceStep::DesktopMaximise:
        return "the desktop's maximise";
    case SequenceStep::DesktopUnmaximise:
        return "the desktop's un-maximise";
    case SequenceStep::DesktopMove:
        return "the desktop's move to " + pointText(step.corner);
    case SequenceStep::DesktopBurst:
        return "the desktop's " + std::to_string(step.moves) + " moves " +
               std::to_string(step.gapMs) + " ms apart to " + pointText(step.corner);
    case SequenceStep::BandDrag:
        return "the user's drag of the band by " + pointText(step.corner);
    }
    return "?";
}

PageSequenceRun::PageSequenceRun(PageProject& project, std::vector<SequencePage> pages,
                                 bool titleBarSkin)
    : m_project(project), m_pages(std::move(pages)), m_skin(titleBarSkin) {}

bool PageSequenceRun::start() {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const SequencePage& page = m_pages[i];
        const QString number = QString::number(i + 1);
        // A shaped page is cut to the pixels that differ from its back colour: its colour is a
        // background picture over the whole window, on a back colour that the shape cuts away.
        const bool shaped = page.kind == "3";
        m_project.page(number, {colouredPage("Page " + number, shaped ? kKeyColour : page.colour,
                                             page.state, page.kind, page.size)});
        if (shaped) {
            QImage tile(40, 30, QImage::Format_RGB32);
            tile.fill(
                QColor(page.colour & 0xFF, (page.colour >> 8) & 0xFF, (page.colour >> 16) & 0xFF));
            m_project.memberImage("bg" + number + ".bmp", tile, "BMP");
        }
    }
    if (m_skin) m_project.member("TbRsG.tib", kSkin);
    m_project.build();
    m_window.Load();
    if (!m_window.lastBuildSucceeded()) {
        ADD_FAILURE() << "the first page is not built";
        return false;
    }
    m_expected.pageShown(1, m_pages.front());
    return expectShown("the first page");
}

bool PageSequenceRun::askUntil(const std::function<bool()>& send,
                               const std::function<bool()>& carriedOut) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!send()) return false;
        if (waitUntil(carriedOut, kDisplayWaitMs / 10)) return true;
    }
    return false;
}

bool PageSequenceRun::perform(const SequenceStep& next) {
    ++m_stepsDone;
    const std::string context = "step " + std::to_string(m_stepsDone) + ", " + stepText(next);
    // The user acts on what the program shows: the program has heard the window manager carry
    // out the step before (the desktop's act could otherwise meet a request still on its way).
    if (!waitUntil([&] { return m_window.showsAsAsked(); }, kDisplayWaitMs)) {
        ADD_FAILURE() << context << ": the program never heard the window manager carry out the "
                      << "step before";
        return false;
    }
    switch (next.action) {
    case SequenceStep::Go:
        m_window.pageNumber.setText(QString::number(next.page));
        if (!m_window.lastBuildSucceeded()) {
            ADD_FAILURE() << context << ": the page is not built";
            return false;
        }
        m_expected.pageShown(next.page, m_pages.at(size_t(next.page - 1)));
        break;
    case SequenceStep::Min:
        m_window.runAction("min");
        m_expected.minimised();
        break;
    case SequenceStep::TrayAndBack:
        m_window.runAction("try");
        // The window manager has let the window go before the user clicks the icon.
        if (!waitUntil([&] { return !m_window.isVisible() && managedState(m_window) <= 0; },
                       kDisplayWaitMs)) {
            ADD_FAILURE() << context << ": the window is not hidden, " << describe(see(false));
            return false;
        }
        if (!returnThroughNotificationArea()) {
            ADD_FAILURE() << context << ": the icon does not bring the window back";
            return false;
        }
        break;
    case SequenceStep::DesktopMinimise:
        if (!minimiseThroughDesktop(m_window)) {
            ADD_FAILURE() << context << ": xdotool failed";
            return false;
        }
        m_expected.minimised();
        break;
    case SequenceStep::DesktopRestore:
        if (!activateThroughDesktop(m_window)) {
            ADD_FAILURE() << context << ": xdotool failed";
            return false;
        }
        m_expected.restored();
        break;
    case SequenceStep::DesktopMaximise:
        if (!askUntil([&] { return maximiseThroughDesktop(m_window); },
                      [&] { return serverMaximised(m_window).both(); })) {
            ADD_FAILURE() << context << ": the window manager does not maximise the window, "
                          << describe(see(false));
            return false;
        }
        m_expected.desktopMaximised();
        break;
    case SequenceStep::DesktopUnmaximise:
        if (!askUntil([&] { return unmaximiseThroughDesktop(m_window); },
                      [&] { return serverMaximised(m_window).none(); })) {
            ADD_FAILURE() << context << ": the window manager does not return the window, "
                          << describe(see(false));
            return false;
        }
        m_expected.desktopUnmaximised();
        break;
    case SequenceStep::DesktopMove:
        if (!moveOnce(next, context)) return false;
        m_expected.movedTo(next.corner);
        break;
    case SequenceStep::DesktopBurst:
        if (!burst(next, context)) return false;
        m_expected.movedTo(next.corner);
        break;
    case SequenceStep::BandDrag: {
        // The window stands directly under the band, where the window manager left the band.
        const std::optional<QRect> band = dragBand(next, context);
        if (!band) return false;
        m_expected.movedTo(QPoint(band->left(), band->bottom() + 1));
        break;
    }
    }
    return expectShown(context);
}

bool PageSequenceRun::moveOnce(const SequenceStep& next, const std::string& context) {
    // The program reads the move where the window manager put the window. A window manager that
    // met the move before it could carry it out (load) dropped it, and the move is sent again;
    // one that carried it out leaves the window there, and a program that put it back fails.
    const auto movedThere = [&] {
        const Seen seen = see(false);
        return keptOnScreenFrom(seen.outer, seen.frame, next.corner) &&
               seen.programOuter == seen.outer && m_window.showsAsAsked();
    };
    framePlacesSince(m_window);
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!moveThroughDesktop(m_window, next.corner)) {
            ADD_FAILURE() << context << ": the request is not sent";
            return false;
        }
        if (waitUntil(movedThere, kDisplayWaitMs / 10)) return true;
        const QMargins frame = serverFrameExtents(m_window).value_or(QMargins());
        for (const QRect& place : framePlacesSince(m_window)) {
            if (!keptOnScreenFrom(place, frame, next.corner)) continue;
            ADD_FAILURE() << context << ": the window manager put the window at " << rectText(place)
                          << ", and the program did not keep it there, " << describe(see(false));
            return false;
        }
    }
    ADD_FAILURE() << context << ": the window manager never carried the move out, "
                  << describe(see(false));
    return false;
}

bool PageSequenceRun::burst(const SequenceStep& next, const std::string& context) {
    // A pager sends its moves as its user drags, whatever the window manager and the program
    // have done with the ones before: the program runs on between them, as another client's
    // requests leave it to.
    const QPoint from = see(false).outer.topLeft();
    for (int move = 1; move <= next.moves; ++move) {
        const QPoint corner = from + (next.corner - from) * move / next.moves;
        if (!moveThroughDesktop(m_window, corner)) {
            ADD_FAILURE() << context << ": the request is not sent";
            return false;
        }
        if (next.gapMs > 0) settle(next.gapMs);
    }
    return true;
}

std::optional<QRect> PageSequenceRun::dragBand(const SequenceStep& next,
                                               const std::string& context) {
    TitleBarWindow* bar = WindowDecorations::of(m_window).titleBarWindow();
    if (bar == nullptr || !bar->isVisible()) {
        ADD_FAILURE() << context << ": there is no band to drag";
        return std::nullopt;
    }
    const auto fail = [&](const std::string& what) {
        ADD_FAILURE() << context << ": " << what << ", " << describe(see(false));
        releasePointerButton(1);
        return std::nullopt;
    };
    const QRect before = placedGeometry(*bar);
    // The hand takes the band by its caption, away from the buttons at its right end.
    const QPoint grip = before.topLeft() + QPoint(before.width() / 4, before.height() / 2);
    bool started = false;
    const QMetaObject::Connection watch =
        QObject::connect(&bar->bar(), &TitleBar::dragStarted, [&] { started = true; });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
    // Each step of the hand waits until the program or the window manager has seen the one
    // before. The program hands the drag to the window manager at the first move with the
    // button held, and the window manager moves the band only at moves it sees once it has
    // taken the pointer.
    if (!movePointer(grip)) return fail("the pointer does not reach the band");
    if (!pressPointerButton(1) ||
        !waitUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, kDisplayWaitMs))
        return fail("the press does not reach the band");
    const QPoint start = grip + QPoint(4, 4);
    if (!movePointer(start) || !waitUntil([&] { return started; }, kDisplayWaitMs))
        return fail("the band does not start a drag");
    if (!waitUntil(pointerHeldByAnotherClient, kDisplayWaitMs))
        return fail("the window manager does not take the drag over");
    constexpr int kSteps = 12;
    for (int move = 1; move <= kSteps; ++move)
        if (!movePointer(start + next.corner * move / kSteps))
            return fail("the pointer does not follow the hand");
    // The window manager ends the drag as it sees the button let go, after every move before.
    if (!releasePointerButton(1) ||
        !waitUntil([] { return !pointerHeldByAnotherClient(); }, kDisplayWaitMs))
        return fail("the window manager does not end the drag");
    const QRect after = placedGeometry(*bar);
    if (after.topLeft() == before.topLeft())
        return fail("the window manager did not move the band");
    return after;
}

PageSequenceRun::Seen PageSequenceRun::see(bool withScreen) {
    Seen seen;
    seen.programState = m_window.WindowState();
    seen.managedState = managedState(m_window);
    seen.maximised = serverMaximised(m_window);
    seen.client = placedGeometry(m_window);
    const std::optional<QMargins> frame = serverFrameExtents(m_window);
    seen.hasFrame = frame.has_value();
    seen.frame = frame.value_or(QMargins());
    seen.outer = seen.client.marginsAdded(seen.frame);
    seen.programOuter = m_window.outerGeometry();
    if (m_skin) {
        // A band that the window manager lost (a map made while it still withdrew the band)
        // stays unmapped though the program shows it: only a band it shows counts.
        if (TitleBarWindow* bar = WindowDecorations::of(m_window).titleBarWindow();
            bar != nullptr && bar->isVisible() && managedState(*bar) == kNormalState) {
            seen.band = placedGeometry(*bar);
            seen.bandOffTaskbar = serverHasState(*bar, "_NET_WM_STATE_SKIP_TASKBAR");
        }
    }
    if (withScreen) {
        // A window that keeps its corner where a smaller page stood can run off the screen, or
        // under a panel (fluxbox's toolbar stays above the windows): the page is drawn whole
        // where the screen shows it.
        const QRect onScreen =
            seen.client.intersected(QGuiApplication::primaryScreen()->availableGeometry());
        seen.otherPoints = pointsNotInColour(grabScreen(), onScreen, m_expected.page().colour);
    }
    return seen;
}

std::vector<std::string> PageSequenceRun::differences(const Seen& seen) const {
    std::vector<std::string> differ;
    const auto expect = [&differ](bool holds, const std::string& what) {
        if (!holds) differ.push_back(what);
    };
    const SequencePage& page = m_expected.page();
    switch (m_expected.state()) {
    case ExpectedWindow::State::Minimised:
        expect(seen.managedState == kIconicState, "iconic (WM_STATE 3) on the server");
        expect(seen.programState == 1, "minimised (1) for the program");
        return differ;
    case ExpectedWindow::State::Maximised: {
        expect(seen.managedState == kNormalState, "shown (WM_STATE 1) on the server");
        expect(seen.maximised.both(), "maximised in _NET_WM_STATE");
        expect(seen.programState == 2, "maximised (2) for the program");
        // The window covers the available area, its client area within it; a window manager
        // may leave the borders of a maximised window beyond it (icewm), never its title.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QMargins borders(seen.frame.left(), seen.frame.left(), seen.frame.right(),
                               seen.frame.bottom());
        expect(seen.outer.contains(available) && available.contains(seen.client) &&
                   available.marginsAdded(borders).contains(seen.outer),
               "the window over the screen's available area " + rectText(available));
        break;
    }
    case ExpectedWindow::State::Normal: {
        expect(seen.managedState == kNormalState, "shown (WM_STATE 1) on the server");
        expect(seen.maximised.none(), "not maximised in _NET_WM_STATE");
        expect(seen.programState == 0, "normal (0) for the program");
        expect(seen.client.size() == page.size, "the client area " + sizeText(page.size));
        expect(page.bordered() ? seen.frame.top() > 0 : seen.frame.isNull(),
               page.bordered() ? "a frame" : "no frame");
        expect(seen.programOuter == seen.outer,
               "the program's own reading of its outer rectangle the server's");
        const NormalPlace place = m_expected.place();
        switch (place.rule) {
        case NormalPlace::ClientCentred:
            expect(within1(seen.client.topLeft(), centredCorner(seen.client.size())),
                   "the client area centred at " + pointText(centredCorner(seen.client.size())));
            break;
        case NormalPlace::OuterCentred:
            expect(within1(seen.outer.topLeft(), centredCorner(seen.outer.size())),
                   "the outer rectangle centred at " + pointText(centredCorner(seen.outer.size())));
            break;
        case NormalPlace::OuterCentredFor: {
            const QSize outer = place.centred + QSize(seen.frame.left() + seen.frame.right(),
                                                      seen.frame.top() + seen.frame.bottom());
            expect(within1(seen.outer.topLeft(), centredCorner(outer)),
                   "the outer corner of the first bordered page centred with its frame, " +
                       pointText(centredCorner(outer)));
            break;
        }
        case NormalPlace::OuterAt:
            expect(keptOnScreenFrom(seen.outer, seen.frame, place.corner),
                   "the outer corner where the window stood, " + pointText(place.corner) +
                       ", or moved from there only as far as keeps it on the screen");
            break;
        }
        if (m_skin) {
            const QRect above(seen.outer.left(), seen.outer.top() - seen.band.height(),
                              seen.outer.width(), seen.band.height());
            expect(!seen.band.isEmpty() && seen.band == above,
                   "the title bar's band directly above the outer rectangle, " + rectText(above));
            // The main window alone stands for the program on the desktop's task bar.
            expect(seen.bandOffTaskbar, "the title bar's band kept off the task bar");
        }
        break;
    }
    }
    if (seen.otherPoints >= 0)
        expect(seen.otherPoints == 0,
               "the page drawn whole: every point of the grid in its colour");
    return differ;
}

std::string PageSequenceRun::describe(const Seen& seen) const {
    std::string text = "seen: program's state " + std::to_string(seen.programState) +
                       ", WM_STATE " + std::to_string(seen.managedState) +
                       ", _NET_WM_STATE maximised vert " + std::to_string(seen.maximised.vertical) +
                       " horz " + std::to_string(seen.maximised.horizontal) + ", client area " +
                       rectText(seen.client) + ", frame extents " +
                       (seen.hasFrame ? marginsText(seen.frame) : std::string("none")) +
                       ", outer " + rectText(seen.outer) + " (the program's reading " +
                       rectText(seen.programOuter) + ")";
    if (m_skin)
        text += ", band " + rectText(seen.band) +
                (seen.bandOffTaskbar ? " off the task bar" : " on the task bar");
    if (seen.otherPoints >= 0)
        text += ", " + std::to_string(seen.otherPoints) + " of 64 points not in the page's colour";
    const SequencePage& page = m_expected.page();
    text += "; expected page " + std::to_string(m_expected.pageNumber()) + " (kind " +
            page.kind.toStdString() + ", code " + page.state.toStdString() + ", " +
            sizeText(page.size) + ") " + stateName(m_expected.state());
    return text;
}

bool PageSequenceRun::expectShown(const std::string& context) {
    // The screen is looked at once the rest holds: grabbing it is the slow part. The program has
    // nothing on its way either: a window that passes on its way within a pixel of where it
    // settles is not taken for settled.
    const auto shown = [&] {
        return differences(see(false)).empty() && m_window.showsAsAsked() &&
               differences(see(true)).empty();
    };
    if (!waitUntil(shown, kDisplayWaitMs)) {
        const Seen seen = see(true);
        std::string missing;
        for (const std::string& what : differences(seen))
            missing += (missing.empty() ? "" : "; ") + what;
        ADD_FAILURE() << context << ": not " << missing << "\n  " << describe(seen);
        return false;
    }
    const Seen seen = see(false);
    m_lastOuter = seen.outer;
    if (m_expected.state() == ExpectedWindow::State::Normal)
        m_expected.stoodAt(seen.outer.topLeft());
    return true;
}

} // namespace korvane::test
