#pragma once

#include "ExpectedWindow.h"
#include "shell/MainWindow.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/PageProject.h"

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

// One step of a page sequence: what the program or the desktop does to the main window.
struct SequenceStep {
    enum Action {
        Go,                // the program shows page `page` (its number written, as a link does)
        Min,               // the action "min"
        TrayAndBack,       // the action "try", then a right click on the notification-area icon
        DesktopMinimise,   // the desktop minimises the window
        DesktopRestore,    // the desktop restores and activates it, as its taskbar entry does
        DesktopMaximise,   // the desktop maximises it
        DesktopUnmaximise, // the desktop returns it from the maximised state
        DesktopMove,       // the desktop moves its outer corner to `corner`
        // The desktop moves it `moves` times in a row, `gapMs` apart, in even steps from where it
        // stands to `corner`, as a pager does while its user drags the window's thumbnail.
        DesktopBurst,
        // The user drags the title bar's band with the pointer, by `corner` (an offset), its
        // left button held: the window manager moves the band, and the window follows it.
        BandDrag,
    };
    Action action = Go;
    int page = 0;
    QPoint corner;
    int moves = 0;
    int gapMs = 0;
};

SequenceStep go(int page);
SequenceStep step(SequenceStep::Action action);
SequenceStep moveTo(QPoint corner);
SequenceStep burstTo(QPoint corner, int moves, int gapMs);
SequenceStep dragBandBy(QPoint offset);
std::string stepText(const SequenceStep& step);

// Runs a sequence of steps on the main window of a project of one-coloured pages, under a window
// manager, and checks after each step what the window system and the screen show against the
// program's rules (ExpectedWindow):
// - the state as the window manager has it (_NET_WM_STATE's maximised flags, WM_STATE on the
//   server) and as the program reads it (WindowState()); in the normal state the program's
//   own reading of its outer rectangle is the server's, so that the desktop acts next only once
//   the program has heard the last of the step (a window manager can change the window again
//   a moment after it shows it as asked: fluxbox resizes a held window it moves for a pager, and
//   draws a returned window's frame anew, and the program answers both);
// - in the normal state the client area at the page's size, with a frame on a bordered page and
//   none on another, where the rules place it (frames as the window manager set them on the
//   server); in the maximised state the window over the screen's available area;
// - the page drawn whole over the client area: every point of a grid in the page's colour;
// - with a title-bar skin, the band directly above the window's outer rectangle.
// Each check waits, with the generous deadlines of DisplayWaits, until all of it holds; when it
// does not come, it fails the test with what it saw.
class PageSequenceRun {
  public:
    // `pages` are pages 1, 2, ...; a project with `titleBarSkin` has its own title bar.
    PageSequenceRun(PageProject& project, std::vector<SequencePage> pages,
                    bool titleBarSkin = false);

    // Builds the project and loads the first page; false when it does not show as expected.
    bool start();
    // Does the step and waits until the window shows it; false when it does not.
    bool perform(const SequenceStep& step);

    MainWindow& window() { return m_window; }
    const ExpectedWindow& expected() const { return m_expected; }
    // The window's outer rectangle at the last check that passed.
    QRect lastOuter() const { return m_lastOuter; }

  private:
    // What the window system, the program and the screen show of the window now.
    struct Seen {
        int programState = -1;
        int managedState = -1;
        MaximisedFlags maximised;
        QRect client;
        QMargins frame;
        bool hasFrame = false;
        QRect outer;
        int otherPoints = -1; // -1: the screen not looked at
        QRect band;
        bool bandOffTaskbar = false;
        // The outer rectangle as the program itself has read it.
        QRect programOuter;
    };
    Seen see(bool withScreen);
    // What differs from the rules; empty when the window shows what they expect. The screen is
    // looked at only when `withScreen` is set.
    std::vector<std::string> differences(const Seen& seen) const;
    std::string describe(const Seen& seen) const;
    bool expectShown(const std::string& context);
    // Sends the desktop's request again while it has not shown: the window manager may meet a
    // request before the state it changes (load), and drop it.
    bool askUntil(const std::function<bool()>& send, const std::function<bool()>& carriedOut);
    // The desktop's move to `corner`, sent again only while the window manager has not carried it
    // out: false, with the test failed, where it had and the program put the window back.
    bool moveOnce(const SequenceStep& step, const std::string& context);
    // The desktop's burst of moves, sent once, ending at `corner`.
    bool burst(const SequenceStep& step, const std::string& context);
    // The user's drag of the band by `corner`; the band's place on the server once the window
    // manager has ended the drag, none with the test failed.
    std::optional<QRect> dragBand(const SequenceStep& step, const std::string& context);

    PageProject& m_project;
    std::vector<SequencePage> m_pages;
    bool m_skin;
    MainWindow m_window;
    ExpectedWindow m_expected;
    QRect m_lastOuter;
    int m_stepsDone = 0;
};

} // namespace korvane::test
