#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace korvane::test {

// A page of one colour for the window-state sequences: its window-state code ("0" normal, "2"
// maximised), its window kind ("0" borderless, "3" borderless cut to its shape, any other
// bordered) and the size of its client area in pixels.
struct SequencePage {
    int colour = 0;
    QString state;
    QString kind;
    QSize size;

    bool bordered() const { return kind != "0" && kind != "3"; }
    bool maximised() const { return state == "2"; }
};

// Where the window stands in the normal state: its client area centred on the screen, its outer
// rectangle (client area and frame) centred, its outer top-left corner at a point, or that corner
// where the outer rectangle of a client area of `centred` with the window's frame is centred.
struct NormalPlace {
    enum Rule { ClientCentred, OuterCentred, OuterAt, OuterCentredFor };
    Rule rule = ClientCentred;
    QPoint corner;
    QSize centred;
};

// What the program's rules make of the main window, step by step, without a display, on a screen
// of 1280 x 800. Every page places the window's normal geometry by its kind, also a maximised
// page, which returns there when the desktop takes it out of the maximised state. Pages of kinds
// "0" and "3" are centred on the screen on every page. A bordered page is centred with its frame
// the first time a bordered page shows; later bordered pages keep the frame's top-left corner
// where the window's normal geometry stood before the page, or where the desktop moved it. A
// minimised window returns to the state it had before.
class ExpectedWindow {
  public:
    enum class State { Normal, Maximised, Minimised };

    // The program shows page `number`.
    void pageShown(int number, const SequencePage& page);
    void desktopMaximised();
    void desktopUnmaximised();
    void minimised();
    void restored();
    // The desktop moves the window's outer corner there (in the normal state).
    void movedTo(QPoint outerCorner);
    // The window is seen standing in the normal state with its outer corner there: where a later
    // bordered page stands.
    void stoodAt(QPoint outerCorner);

    State state() const { return m_state; }
    int pageNumber() const { return m_pageNumber; }
    const SequencePage& page() const { return m_page; }
    // Where the window stands, or returns to, in the normal state.
    NormalPlace place() const { return m_place; }

  private:
    State m_state = State::Normal;
    State m_stateBeforeMinimise = State::Normal;
    int m_pageNumber = 0;
    SequencePage m_page;
    NormalPlace m_place;
    bool m_borderedShown = false;
    std::optional<QPoint> m_stood;
    // The size of the first bordered page, centred with a frame read only when it is seen.
    QSize m_firstBordered;
    QSize m_screen{1280, 800};
};

const char* stateName(ExpectedWindow::State state);

} // namespace korvane::test
