#include "ExpectedWindow.h"

namespace korvane::test {

void ExpectedWindow::pageShown(int number, const SequencePage& page) {
    m_pageNumber = number;
    m_page = page;
    // Every page places the window's normal geometry by its kind, maximised or not: that is
    // where a maximised page returns to.
    if (!page.bordered()) {
        m_place = {NormalPlace::ClientCentred, {}, {}};
        m_stood = QPoint((m_screen.width() - page.size.width()) / 2,
                         (m_screen.height() - page.size.height()) / 2);
    } else if (!m_borderedShown) {
        // The frame is known only once the window shows it: the corner is read then.
        m_place = {NormalPlace::OuterCentred, {}, {}};
        m_stood.reset();
        m_firstBordered = page.size;
    } else if (!m_stood) {
        // The first bordered page was never seen in the normal state: its place is the centre
        // for its size with the frame.
        m_place = {NormalPlace::OuterCentredFor, {}, m_firstBordered};
    } else {
        m_place = {NormalPlace::OuterAt, *m_stood, {}};
    }
    m_borderedShown = m_borderedShown || page.bordered();
    m_state = page.maximised() ? State::Maximised : State::Normal;
}

void ExpectedWindow::desktopMaximised() {
    m_state = State::Maximised;
}

void ExpectedWindow::desktopUnmaximised() {
    m_state = State::Normal;
}

void ExpectedWindow::minimised() {
    if (m_state != State::Minimised) m_stateBeforeMinimise = m_state;
    m_state = State::Minimised;
}

void ExpectedWindow::restored() {
    if (m_state == State::Minimised) m_state = m_stateBeforeMinimise;
}

void ExpectedWindow::movedTo(QPoint outerCorner) {
    m_place = {NormalPlace::OuterAt, outerCorner, {}};
    m_stood = outerCorner;
}

void ExpectedWindow::stoodAt(QPoint outerCorner) {
    m_stood = outerCorner;
}

const char* stateName(ExpectedWindow::State state) {
    switch (state) {
    case ExpectedWindow::State::Maximised:
        return "maximised";
    case ExpectedWindow::State::Minimised:
        return "minimised";
    case ExpectedWindow::State::Normal:
        break;
    }
    return "normal";
}

} // namespace korvane::test
