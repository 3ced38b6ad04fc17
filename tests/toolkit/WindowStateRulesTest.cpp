// The rules of a window's state and place, driven by the orders of events that window managers
// produce, without a display.

#include "toolkit/WindowStateRules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace korvane {

void PrintTo(const WindowRequest& request, std::ostream* out) {
    static const char* const kinds[] = {"Place",   "Maximise", "Unmaximise", "Minimise",
                                        "Restore", "Map",      "Unmap",      "Resize"};
    const QRect& r = request.client;
    *out << kinds[int(request.kind)];
    if (request.kind == WindowRequest::Kind::Place || request.kind == WindowRequest::Kind::Map ||
        request.kind == WindowRequest::Kind::Resize)
        *out << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

using Kind = WindowRequest::Kind;
using Managed = ShownWindow::Managed;
using Requests = std::vector<WindowRequest>;

constexpr QRect kScreen(0, 0, 1280, 800);
// The frame openbox draws around a normal window: a border and a caption.
const QMargins kFrame(1, 20, 1, 1);

WindowRequest place(QRect client) {
    return {Kind::Place, client};
}
WindowRequest resize(QRect client) {
    return {Kind::Resize, client};
}
WindowRequest plain(Kind kind) {
    return {kind, {}};
}

class WindowStateRulesTest : public ::testing::Test {
  protected:
    WindowStateRulesTest() { rules.screenChanged(kScreen); }

    // A page as the page build lays it out: sized, borderless pages centred by their client
    // area, bordered ones centred by their frame the first time.
    void page(QSize size, bool framed, bool centred = true) {
        rules.askClientSize(size);
        rules.askFramed(framed);
        if (!centred) return;
        const QMargins frame = rules.frame();
        const QSize outer =
            size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        rules.askOuterPlace(QPoint((1280 - outer.width()) / 2, (800 - outer.height()) / 2));
    }

    // A page built as the page build does it: the window starts the build normal, its return held,
    // and takes the page's state once the page is built.
    void pageBuilt(QSize size, bool framed, int state, bool centred = true) {
        rules.holdNormal();
        rules.askState(0);
        page(size, framed, centred);
        if (state == 2) rules.askState(2);
        rules.releaseNormal();
    }

    // The window manager shows the window so.
    Requests shows(Managed managed, bool maximised, QRect client,
                   std::optional<QMargins> frame = QMargins()) {
        rules.report(ShownWindow{managed, maximised, client, frame});
        return rules.takeRequests();
    }
    Requests showsNormal(QRect client, std::optional<QMargins> frame = QMargins()) {
        return shows(Managed::Normal, false, client, frame);
    }
    Requests showsMaximised(std::optional<QMargins> frame = QMargins()) {
        return shows(Managed::Normal, true, kScreen, frame);
    }

    // A bordered page of 400 x 300 is shown, and centred with its frame once the window manager
    // has told it.
    void framedPageShownCentred() {
        page(QSize(400, 300), true);
        rules.askVisible(true);
        rules.takeRequests();
        showsNormal({440, 250, 400, 300}, kFrame);
        showsNormal({440, 259, 400, 300}, kFrame);
    }

    // A first bordered page of that size asks to be maximised and is mapped so.
    void mappedMaximised(QSize size) {
        page(size, true);
        rules.askState(2);
        rules.askVisible(true);
        rules.takeRequests();
    }

    // The window shown normal there is maximised by the program.
    void maximisedFrom(QRect client) {
        shownNormalAt(client);
        rules.askState(2);
        rules.takeRequests();
        showsMaximised();
    }

    // The window is mapped where the program put it, and shown there normal.
    void shownNormalAt(QRect client, QMargins frame = QMargins()) {
        rules.askVisible(true);
        rules.takeRequests();
        showsNormal(client, frame);
        rules.takeRequests();
        ASSERT_EQ(rules.state(), 0);
    }

    WindowStateRules rules;
};

TEST_F(WindowStateRulesTest, AFirstPageShownMaximisedComesBackAtItsSizeWhenTheDesktopReturnsIt) {
    // The window manager's return is reported before or after the geometry it returns to; a
    // window manager may return the window to another geometry than it was mapped at.
    const struct {
        const char* name;
        bool geometryFirst;
        QRect returnedTo;
    } orders[] = {{"state first", false, {440, 250, 400, 300}},
                  {"geometry first", true, {440, 250, 400, 300}},
                  {"returned to the mapped size elsewhere", false, {0, 19, 1280, 755}}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        WindowStateRules fresh;
        rules = fresh;
        rules.screenChanged(kScreen);
        page(QSize(400, 300), false);
        rules.askState(2);
        rules.takeRequests();
        rules.askVisible(true);
        const QRect centred(440, 250, 400, 300);
        EXPECT_EQ(rules.takeRequests(), (Requests{{Kind::Map, centred}}));
        EXPECT_EQ(showsNormal(centred), Requests{plain(Kind::Maximise)});
        EXPECT_TRUE(showsMaximised().empty());
        EXPECT_EQ(rules.state(), 2);

        Requests answer;
        if (order.geometryFirst) {
            answer = shows(Managed::Normal, true, order.returnedTo);
            EXPECT_TRUE(answer.empty());
        }
        answer = showsNormal(order.geometryFirst ? order.returnedTo : kScreen);
        EXPECT_EQ(rules.state(), 0) << "the desktop's return is the program's";
        if (order.returnedTo != centred) {
            EXPECT_EQ(answer, Requests{place(centred)});
        }
        EXPECT_TRUE(showsNormal(centred).empty());
        EXPECT_EQ(rules.client(), centred);
    }
}

TEST_F(WindowStateRulesTest, ABorderedFirstPageIsCentredWithTheFrameItLearnsLate) {
    page(QSize(400, 300), true);
    rules.askVisible(true);
    EXPECT_EQ(rules.takeRequests().back(), (WindowRequest{Kind::Map, {440, 250, 400, 300}}))
        << "no frame known yet";
    // The window manager tells the frame as it maps the window.
    EXPECT_EQ(showsNormal({440, 250, 400, 300}, kFrame), Requests{place({440, 259, 400, 300})});
    EXPECT_TRUE(showsNormal({440, 259, 400, 300}, kFrame).empty());
    EXPECT_EQ(rules.outer(), QRect(439, 239, 402, 321));
}

// A bordered first page shown maximised is centred with its frame when the desktop returns it,
// also when the window manager draws the frame of the normal window only after the return (a
// window free to be resized while maximised has a grip, a fixed one has none).
TEST_F(WindowStateRulesTest, ABorderedFirstPageShownMaximisedComesBackCentredWithItsFrame) {
    mappedMaximised(QSize(400, 300));
    EXPECT_TRUE(shows(Managed::Normal, true, {0, 19, 1280, 781}, QMargins(0, 19, 0, 0)).empty());
    EXPECT_EQ(showsNormal({440, 250, 400, 300}, QMargins(1, 20, 1, 5)),
              Requests{place({440, 257, 400, 300})});
    EXPECT_EQ(showsNormal({440, 257, 400, 300}, kFrame), Requests{place({440, 259, 400, 300})});
    EXPECT_TRUE(showsNormal({440, 259, 400, 300}, kFrame).empty());
    EXPECT_EQ(rules.outer(), QRect(439, 239, 402, 321));
}

// A borderless page maximised after a bordered one: the window manager is asked to maximise the
// window once the page is built, after the frame is gone, and maximises it without one (a window
// manager that takes a frame away from a maximised window keeps the client area under the
// title's place).
TEST_F(WindowStateRulesTest, APageIsMaximisedWithTheFrameItGivesTheWindow) {
    framedPageShownCentred();
    rules.holdNormal();
    rules.askState(2);
    page(QSize(600, 400), false);
    EXPECT_TRUE(rules.takeRequests().empty());
    rules.releaseNormal();
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Maximise)});
}

// A maximised page after a maximised page of another window kind: the window manager changes the
// frame of the maximised window. One that keeps the client area, or its size, in the new frame
// (fluxbox, for any program's window) shows the window off the work area, and the window is
// returned and maximised again, which fits it; one that fits the window itself is left alone.
TEST_F(WindowStateRulesTest, AMaximisedWindowWhoseNewFrameIsNotFittedIsMaximisedAgain) {
    // fluxbox keeps a tool bar of 20 pixels along the bottom edge.
    const QRect area(0, 0, 1280, 780);
    const QMargins maximisedFrame(0, 19, 0, 3);
    const QRect framedFitted(0, 19, 1280, 758);
    const struct {
        const char* name;
        bool framedBefore;
        QRect fittedBefore;
        QRect shown;
        QMargins shownFrame;
        bool refitted;
        QRect fitted;
    } cases[] = {
        {"a frame whose client area stands under the panel",
         false,
         area,
         {0, 19, 1280, 780},
         maximisedFrame,
         true,
         framedFitted},
        {"a frame whose title stands above the screen", false, area, area, maximisedFrame, true,
         framedFitted},
        {"a frame taken away, its place left bare", true, framedFitted, framedFitted, QMargins(),
         true, area},
        {"a frame the window manager fits",
         false,
         area,
         {0, 20, 1280, 756},
         QMargins(4, 20, 4, 4),
         false,
         {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WindowStateRules fresh;
        rules = fresh;
        rules.screenChanged(kScreen);
        rules.workAreaChanged(area);
        const QMargins frameBefore = row.framedBefore ? maximisedFrame : QMargins();
        page(QSize(400, 300), row.framedBefore);
        rules.askState(2);
        rules.askVisible(true);
        rules.takeRequests();
        EXPECT_EQ(showsNormal({440, 250, 400, 300}, row.framedBefore ? kFrame : QMargins()),
                  Requests{plain(Kind::Maximise)});
        EXPECT_TRUE(shows(Managed::Normal, true, row.fittedBefore, frameBefore).empty());

        pageBuilt(QSize(320, 240), !row.framedBefore, 2);
        EXPECT_TRUE(rules.takeRequests().empty()) << "a maximised page stays maximised";
        EXPECT_TRUE(shows(Managed::Normal, true, row.fittedBefore, frameBefore).empty())
            << "the new frame is not drawn yet";
        const Requests answer = shows(Managed::Normal, true, row.shown, row.shownFrame);
        EXPECT_EQ(rules.state(), 2);
        if (!row.refitted) {
            EXPECT_TRUE(answer.empty());
            EXPECT_TRUE(rules.showsAsAsked());
            continue;
        }
        EXPECT_EQ(answer, Requests{plain(Kind::Unmaximise)});
        EXPECT_FALSE(rules.showsAsAsked());
        EXPECT_EQ(showsNormal({440, 250, 400, 300}, row.framedBefore ? QMargins() : kFrame),
                  Requests{plain(Kind::Maximise)});
        EXPECT_EQ(rules.state(), 2) << "the program's own return is no change of state";
        EXPECT_TRUE(shows(Managed::Normal, true, row.fitted, row.shownFrame).empty());
        EXPECT_TRUE(rules.showsAsAsked());
        EXPECT_TRUE(shows(Managed::Normal, true, row.fitted, row.shownFrame).empty())
            << "maximised again once only";
    }
}

// A borderless page after a bordered one: the window manager takes the frame away after the
// window was placed, and moves the client area up where the title was (icewm). The window is
// placed again where the page stands.
TEST_F(WindowStateRulesTest, AWindowMovedAsItsFrameIsTakenAwayIsPlacedAgain) {
    framedPageShownCentred();
    page(QSize(400, 300), false);
    EXPECT_EQ(rules.takeRequests().back(), place({440, 250, 400, 300}));
    EXPECT_TRUE(showsNormal({440, 250, 400, 300}, kFrame).empty());
    // Until the frame is gone the window does not stand where it will: the window manager's
    // moves meanwhile are its own, and the window does not show as asked.
    EXPECT_FALSE(rules.showsAsAsked());
    EXPECT_EQ(showsNormal({440, 231, 400, 300}), Requests{place({440, 250, 400, 300})});
    EXPECT_TRUE(showsNormal({440, 250, 400, 300}).empty());
    EXPECT_TRUE(rules.showsAsAsked());

    // The same when the window manager reports the window only once it has taken the frame away,
    // the place asked on the way never shown.
    framedPageShownCentred();
    page(QSize(400, 300), false);
    EXPECT_EQ(rules.takeRequests().back(), place({440, 250, 400, 300}));
    EXPECT_EQ(showsNormal({440, 231, 400, 300}), Requests{place({440, 250, 400, 300})});
    EXPECT_TRUE(showsNormal({440, 250, 400, 300}).empty());
}

// A maximised bordered page is returned, and the window manager reports the return before it
// draws the normal frame again: the program goes on sizing pages in the normal frame, or a page
// sized at that moment loses the difference between the two frames.
TEST_F(WindowStateRulesTest, TheMaximisedFrameIsNotTakenForTheNormalOne) {
    framedPageShownCentred();
    rules.askState(2);
    rules.takeRequests();
    showsMaximised(QMargins(0, 19, 0, 0));
    rules.askState(0);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Unmaximise)});
    EXPECT_TRUE(showsNormal({440, 259, 400, 300}, QMargins(0, 19, 0, 0)).empty());
    EXPECT_TRUE(showsNormal({440, 259, 400, 300}, QMargins(0, 19, 0, 0)).empty());
    EXPECT_EQ(rules.frame(), kFrame);
    EXPECT_TRUE(showsNormal({440, 259, 400, 300}, kFrame).empty());
    EXPECT_EQ(rules.outer(), QRect(439, 239, 402, 321));
}

// The first bordered page is shown maximised, and a bordered page of another size follows: it
// keeps the corner the first page has when it is centred with its frame, which the program
// learns only when the window shows it.
TEST_F(WindowStateRulesTest, ALaterBorderedPageKeepsTheCornerOfAFirstPageCentredWithItsFrame) {
    mappedMaximised(QSize(320, 240));
    showsMaximised(QMargins(0, 19, 0, 0));
    pageBuilt(QSize(400, 300), true, 0, false);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Unmaximise)});
    EXPECT_EQ(showsNormal(kScreen, kFrame), Requests{place({480, 289, 400, 300})});
    EXPECT_EQ(rules.outer().topLeft(), QPoint(479, 269));
}

// Page 1 normal 400 x 300, page 2 maximised 600 x 400, page 3 a shaped page: built hidden, it
// is mapped at its own size in the centre, not at the maximised page's.
TEST_F(WindowStateRulesTest, AShapedPageAfterAMaximisedOneIsMappedAtItsOwnSize) {
    page(QSize(400, 300), false);
    shownNormalAt({440, 250, 400, 300});

    pageBuilt(QSize(600, 400), false, 0);
    rules.askState(2);
    EXPECT_EQ(rules.takeRequests().back(), plain(Kind::Maximise));
    EXPECT_TRUE(showsMaximised().empty());

    rules.holdNormal();
    rules.askState(0);
    rules.askVisible(false);
    page(QSize(400, 300), false);
    rules.askVisible(true);
    rules.releaseNormal();
    const Requests requests = rules.takeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), (WindowRequest{Kind::Map, {440, 250, 400, 300}}));
    EXPECT_TRUE(showsNormal({440, 250, 400, 300}).empty());
    EXPECT_EQ(rules.state(), 0);
}

// A maximised page after a maximised one of another size never passes through the normal state,
// and the desktop's return gives the later page's size.
TEST_F(WindowStateRulesTest, AHeldReturnKeepsAMaximisedPageMaximised) {
    page(QSize(600, 400), false);
    maximisedFrom({340, 200, 600, 400});

    rules.holdNormal();
    rules.askState(0);
    EXPECT_EQ(rules.state(), 0);
    EXPECT_EQ(rules.client(), QRect(340, 200, 600, 400)) << "measured in the normal geometry";
    page(QSize(320, 240), false);
    rules.askState(2);
    rules.releaseNormal();
    EXPECT_TRUE(rules.takeRequests().empty()) << "no return, no resize of a maximised window";
    EXPECT_EQ(rules.client(), kScreen);

    EXPECT_EQ(showsNormal(kScreen), Requests{place({480, 280, 320, 240})});
}

// A bordered page and a borderless maximised page in turn: the bordered page comes back with its
// frame's corner where the borderless page stood, every time.
TEST_F(WindowStateRulesTest, ABorderedPageKeepsItsCornerAcrossMaximisedBorderlessPages) {
    framedPageShownCentred();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        pageBuilt(QSize(400, 300), false, 2);
        EXPECT_EQ(rules.takeRequests().back(), plain(Kind::Maximise));
        // The frame goes away while the window is maximised.
        EXPECT_TRUE(showsMaximised(QMargins()).empty());

        pageBuilt(QSize(400, 300), true, 0, false);
        EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Unmaximise)});
        // The window manager draws the frame again as it returns the window.
        EXPECT_EQ(showsNormal({440, 250, 400, 300}, QMargins()),
                  Requests{place({441, 270, 400, 300})});
        EXPECT_TRUE(showsNormal({441, 270, 400, 300}, kFrame).empty());
        EXPECT_EQ(rules.outer().topLeft(), QPoint(440, 250));
    }

    // The window manager draws the frame on the maximised window before it returns it (openbox),
    // and the program hears both in one report: the window still stands where it stood
    // maximised, in the frame of a maximised window. The page is placed in its normal frame.
    pageBuilt(QSize(400, 300), false, 2);
    rules.takeRequests();
    EXPECT_TRUE(showsMaximised(QMargins()).empty());
    pageBuilt(QSize(400, 300), true, 0, false);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Unmaximise)});
    EXPECT_EQ(showsNormal({0, 19, 1280, 781}, QMargins(0, 19, 0, 0)),
              Requests{place({441, 270, 400, 300})});
    EXPECT_TRUE(showsNormal({441, 270, 400, 300}, QMargins(1, 20, 1, 5)).empty());
    EXPECT_TRUE(showsNormal({441, 270, 400, 300}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(rules.outer().topLeft(), QPoint(440, 250));
}

// "min" on a maximised page, the desktop restores it and then returns it: the maximised page's
// size comes back, not the size before it.
TEST_F(WindowStateRulesTest, AMinimisedMaximisedPageComesBackAtItsOwnSize) {
    for (const bool byProgram : {true, false}) {
        SCOPED_TRACE(byProgram ? "min" : "the desktop's minimise");
        WindowStateRules fresh;
        rules = fresh;
        rules.screenChanged(kScreen);
        page(QSize(400, 300), false);
        shownNormalAt({440, 250, 400, 300});
        pageBuilt(QSize(600, 400), false, 2);
        rules.takeRequests();
        showsMaximised();

        if (byProgram) {
            rules.askState(1);
            EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
            EXPECT_TRUE(showsMaximised().empty()) << "not yet an icon";
        }
        EXPECT_TRUE(shows(Managed::Iconic, true, kScreen).empty());
        EXPECT_EQ(rules.state(), 1);
        EXPECT_TRUE(showsMaximised().empty());
        EXPECT_EQ(rules.state(), 2) << "restored by the desktop, maximised";
        EXPECT_EQ(showsNormal(kScreen), Requests{place({340, 200, 600, 400})});
        EXPECT_EQ(rules.state(), 0);
    }
}

// A normal page as large as the screen is no maximised window: the next maximised page is
// maximised, and the normal page after it returns to its own size.
TEST_F(WindowStateRulesTest, ANormalPageAsLargeAsTheScreenIsNotMaximised) {
    page(QSize(1280, 800), false);
    shownNormalAt(kScreen);
    EXPECT_EQ(rules.state(), 0);

    pageBuilt(QSize(400, 300), false, 2);
    EXPECT_EQ(rules.takeRequests().back(), plain(Kind::Maximise));
    EXPECT_TRUE(showsMaximised().empty());

    pageBuilt(QSize(400, 300), false, 0);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Unmaximise)});
    EXPECT_EQ(showsNormal(kScreen), Requests{place({440, 250, 400, 300})});
}

// The desktop restores a window that the program minimised before the window manager's report
// of the minimise was read: the window reads normal, and "min" minimises it again.
TEST_F(WindowStateRulesTest, ARestoreRightAfterTheProgramsMinimiseIsTheDesktops) {
    page(QSize(400, 300), false);
    shownNormalAt({440, 250, 400, 300});
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
    EXPECT_TRUE(showsNormal({440, 250, 400, 300}).empty()) << "not carried out yet";
    EXPECT_TRUE(shows(Managed::Iconic, false, {440, 250, 400, 300}).empty());
    EXPECT_TRUE(showsNormal({440, 250, 400, 300}).empty());
    EXPECT_EQ(rules.state(), 0);
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});

    // The program reads the server only after the desktop's restore: the window manager's
    // unmapping of the icon is all that tells of the minimise.
    rules.report(ShownWindow{Managed::Normal, false, {440, 250, 400, 300}, QMargins(), true});
    EXPECT_TRUE(rules.takeRequests().empty());
    EXPECT_EQ(rules.state(), 0);
    EXPECT_TRUE(rules.showsAsAsked());
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
}

// A hidden window comes back on the screen in the state asked for last, never as an icon, and a
// window minimised by the program comes back maximised when it was: it is mapped normal, and
// maximised once the window manager has taken it (a window mapped with the maximised state can be
// shown with the flags at its own size).
TEST_F(WindowStateRulesTest, AHiddenWindowIsShownInItsStateNeverAsAnIcon) {
    page(QSize(400, 300), false);
    maximisedFrom({440, 250, 400, 300});
    rules.askState(1);
    rules.takeRequests();
    shows(Managed::Iconic, true, kScreen);
    rules.askVisible(false);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Unmap)});
    rules.askVisible(true);
    EXPECT_EQ(rules.takeRequests(), (Requests{{Kind::Map, {440, 250, 400, 300}}}));
    EXPECT_EQ(rules.state(), 2);
    // The desktop minimises the window before the program has read that it was mapped.
    {
        WindowStateRules copy = rules;
        copy.report(ShownWindow{Managed::Iconic, false, {440, 250, 400, 300}, QMargins(), true});
        EXPECT_TRUE(copy.takeRequests().empty()) << "not restored";
        EXPECT_EQ(copy.state(), 1);
    }
    EXPECT_EQ(showsNormal({440, 250, 400, 300}), Requests{plain(Kind::Maximise)});
    EXPECT_TRUE(showsMaximised().empty());
    EXPECT_TRUE(rules.showsAsAsked());
}

// A borderless page built while the window is an icon: the window manager moves the icon's
// window as it takes the frame away (icewm), and that is no move of the desktop's: the restored
// window is centred.
TEST_F(WindowStateRulesTest, AWindowMovedAsAnIconLosesItsFrameIsPlacedAgainWhenRestored) {
    framedPageShownCentred();
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
    EXPECT_TRUE(shows(Managed::Iconic, false, {440, 259, 400, 300}, kFrame).empty());
    pageBuilt(QSize(320, 240), false, 0);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)});
    EXPECT_TRUE(shows(Managed::Iconic, false, {440, 240, 400, 300}).empty());
    EXPECT_EQ(showsNormal({440, 240, 400, 300}), Requests{place({480, 280, 320, 240})});
}

// A page built hidden is mapped again before the window manager has withdrawn the window, and the
// window manager then withdraws it and drops the map (icewm under load): the window is mapped
// again, in its state.
TEST_F(WindowStateRulesTest, AMapLostToTheWithdrawalIsMadeAgain) {
    page(QSize(400, 300), false);
    shownNormalAt({440, 250, 400, 300});
    rules.askVisible(false);
    rules.askState(2);
    rules.askVisible(true);
    EXPECT_EQ(rules.takeRequests().back(), (WindowRequest{Kind::Map, {440, 250, 400, 300}}));
    rules.report(ShownWindow{Managed::Withdrawn, false, {440, 250, 400, 300}, {}, true});
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)});
    EXPECT_EQ(showsNormal({440, 250, 400, 300}), Requests{plain(Kind::Maximise)});
    EXPECT_TRUE(showsMaximised().empty());
    EXPECT_EQ(rules.state(), 2);
}

// A shaped page after a maximised bordered one is mapped while the window manager still holds the
// window it withdraws (icewm under load): the reads show the old window, maximised, still taken,
// then unmapped, then withdrawn, and the map is lost with it. The window is mapped again, never
// left withdrawn while the program shows it.
TEST_F(WindowStateRulesTest, AWindowWithdrawnAfterItsMapWasTakenIsMappedAgain) {
    page(QSize(320, 240), true);
    maximisedFrom({480, 280, 320, 240});
    rules.askVisible(false);
    rules.askState(0);
    page(QSize(320, 240), false);
    rules.askVisible(true);
    EXPECT_EQ(rules.takeRequests().back(), (WindowRequest{Kind::Map, {480, 280, 320, 240}}));
    const QRect stale(0, 19, 1280, 755);
    shows(Managed::Normal, false, stale, QMargins(1, 24, 1, 1));
    rules.report(ShownWindow{Managed::Normal, false, stale, QMargins(1, 24, 1, 1), true});
    rules.takeRequests();
    EXPECT_EQ(shows(Managed::Withdrawn, false, {440, 269, 400, 300}),
              Requests{plain(Kind::Restore)});
    EXPECT_TRUE(rules.mapAwaited());
    EXPECT_TRUE(showsNormal({480, 280, 320, 240}).empty());
    EXPECT_FALSE(rules.mapAwaited());
    EXPECT_TRUE(rules.showsAsAsked());
}

// A map that the window manager never answers (it dropped it, whatever the reason) is made again
// once the program's bound has passed, in the normal state, and the state asked for follows; a
// map it has answered is not made again.
TEST_F(WindowStateRulesTest, AMapTheWindowManagerNeverAnswersIsMadeAgain) {
    page(QSize(400, 300), false);
    shownNormalAt({440, 250, 400, 300});
    rules.askVisible(false);
    rules.askState(2);
    rules.askVisible(true);
    rules.takeRequests();
    EXPECT_TRUE(rules.mapAwaited());
    rules.mapUnanswered();
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)});
    rules.mapUnanswered();
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)}) << "again after each bound";
    EXPECT_EQ(showsNormal({440, 250, 400, 300}), Requests{plain(Kind::Maximise)});
    EXPECT_FALSE(rules.mapAwaited());
    rules.mapUnanswered();
    EXPECT_TRUE(rules.takeRequests().empty());
    EXPECT_TRUE(showsMaximised().empty());
    EXPECT_EQ(rules.state(), 2);
}

// The desktop moves a normal window: the program keeps it there, and a later page of another
// size keeps the frame's corner where the desktop put it.
TEST_F(WindowStateRulesTest, AWindowMovedByTheDesktopStaysWhereItWasPut) {
    framedPageShownCentred();
    EXPECT_TRUE(showsNormal({101, 140, 400, 300}, kFrame).empty());
    EXPECT_EQ(rules.outer().topLeft(), QPoint(100, 120));
    page(QSize(600, 400), true, false);
    EXPECT_EQ(rules.takeRequests(), Requests{place({101, 140, 600, 400})});
    EXPECT_TRUE(showsNormal({101, 140, 600, 400}, kFrame).empty());

    // A window held at one size keeps it where the desktop moved it, also when the desktop's
    // move changed its size (fluxbox's move for a pager adds the title's height).
    rules.holdSize(true);
    EXPECT_EQ(showsNormal({201, 140, 600, 419}, kFrame), Requests{resize({201, 140, 600, 400})});
    EXPECT_TRUE(showsNormal({201, 140, 600, 400}, kFrame).empty());
    EXPECT_TRUE(showsNormal({301, 140, 600, 400}, kFrame).empty());
    EXPECT_EQ(rules.client(), QRect(301, 140, 600, 400));

    // The desktop minimises the window, moves it, and restores it, before the program reads it
    // again: the window stays where the desktop put it.
    EXPECT_TRUE(shows(Managed::Iconic, false, {501, 240, 600, 400}, kFrame).empty());
    EXPECT_TRUE(showsNormal({501, 240, 600, 400}, kFrame).empty());
    EXPECT_EQ(rules.client(), QRect(501, 240, 600, 400));

    // A page built while the window is an icon that the desktop moved asks for its own place,
    // which the restored window takes.
    EXPECT_TRUE(shows(Managed::Iconic, false, {601, 240, 600, 400}, kFrame).empty());
    rules.askClientPlace({11, 12});
    EXPECT_EQ(showsNormal({601, 240, 600, 400}, kFrame), Requests{place({11, 12, 600, 400})});
}

// A held page is asked to another place, and the desktop moves it before the program has heard
// the window manager carry the place out; fluxbox's move adds the title's height. The page is
// given its size back where the desktop put it. Where the window manager shows the place asked
// at that height, the place is given again.
TEST_F(WindowStateRulesTest, AHeldPageResizedByAMoveOnTheWayGetsItsSizeBack) {
    framedPageShownCentred();
    rules.holdSize(true);
    rules.askOuterPlace({384, 326});
    EXPECT_EQ(rules.takeRequests(), Requests{place({385, 346, 400, 300})});
    EXPECT_EQ(showsNormal({492, 46, 400, 319}, kFrame), Requests{resize({492, 46, 400, 300})});
    EXPECT_TRUE(showsNormal({492, 46, 400, 300}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(rules.outer().topLeft(), QPoint(491, 26));

    rules.askOuterPlace({100, 120});
    EXPECT_EQ(rules.takeRequests(), Requests{place({101, 140, 400, 300})});
    EXPECT_EQ(showsNormal({101, 140, 400, 319}, kFrame), Requests{place({101, 140, 400, 300})});
    EXPECT_TRUE(showsNormal({101, 140, 400, 300}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());

    // A page of another size on its way is no lost size while the window still shows the last.
    page(QSize(600, 400), true, false);
    EXPECT_EQ(rules.takeRequests(), Requests{place({101, 140, 600, 400})});
    EXPECT_TRUE(showsNormal({101, 140, 400, 300}, kFrame).empty());
    EXPECT_TRUE(showsNormal({101, 140, 600, 400}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());

    // Nor are the sizes the window manager passes through as it returns the window from the
    // maximised state (fluxbox): the page stands where it stood.
    rules.askState(2);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Maximise)});
    EXPECT_TRUE(showsMaximised(kFrame).empty());
    rules.askState(0);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Unmaximise)});
    EXPECT_EQ(showsNormal({1, 20, 1278, 779}, kFrame), Requests{place({101, 140, 600, 400})});
    EXPECT_TRUE(showsNormal({1, 1, 900, 700}, kFrame).empty());
    EXPECT_TRUE(showsNormal({101, 140, 600, 400}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(rules.outer().topLeft(), QPoint(100, 120));
}

// A pager sends a burst of moves as its user drags the window's thumbnail, and fluxbox adds the
// title's height to a held page at each move: the window manager carries out moves the program
// has not read yet, before it takes the size back. Only the size is given back, each time the
// window shows another, and the window ends where the desktop's last move put it.
TEST_F(WindowStateRulesTest, AHeldPageMovedByABurstOfTheDesktopsMovesEndsAtTheLastAtItsSize) {
    framedPageShownCentred();
    rules.holdSize(true);
    EXPECT_EQ(showsNormal({101, 120, 400, 319}, kFrame), Requests{resize({101, 120, 400, 300})});
    // Two more moves came before the size went back, each a title's height taller.
    EXPECT_EQ(showsNormal({121, 140, 400, 357}, kFrame), Requests{resize({121, 140, 400, 300})});
    // A window manager that keeps a size of its own is asked once where it shows it.
    EXPECT_TRUE(showsNormal({121, 140, 400, 357}, kFrame).empty());
    // The size came back, and the next moves of the burst took it away again.
    EXPECT_TRUE(showsNormal({121, 140, 400, 300}, kFrame).empty());
    EXPECT_EQ(showsNormal({161, 180, 400, 338}, kFrame), Requests{resize({161, 180, 400, 300})});
    // The last move came after the last size asked for.
    EXPECT_TRUE(showsNormal({171, 190, 400, 300}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(rules.client(), QRect(171, 190, 400, 300));
    EXPECT_EQ(rules.outer().topLeft(), QPoint(170, 170));
    // A later page of another size keeps the frame's corner where the desktop put it.
    page(QSize(600, 400), true, false);
    EXPECT_EQ(rules.takeRequests(), Requests{place({171, 190, 600, 400})});
}

// A held page moved by the desktop and minimised by "min" before the window manager told the size
// its move gave (fluxbox adds the title's height to a pager's move): the size shows as the desktop
// restores the window, and the window is given its size back where the desktop put it.
TEST_F(WindowStateRulesTest, AHeldPageResizedByAMoveAsItWentToTheIconGetsItsSizeBackOnItsReturn) {
    framedPageShownCentred();
    rules.holdSize(true);
    EXPECT_TRUE(showsNormal({492, 46, 400, 300}, kFrame).empty());
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
    EXPECT_TRUE(shows(Managed::Iconic, false, {492, 46, 400, 319}, kFrame).empty());
    EXPECT_EQ(showsNormal({492, 46, 400, 319}, kFrame), Requests{resize({492, 46, 400, 300})});
    EXPECT_TRUE(showsNormal({492, 46, 400, 300}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(rules.state(), 0);
    EXPECT_EQ(rules.outer().topLeft(), QPoint(491, 26));
}

// A held page moved by the desktop, minimised by "min" and restored by the desktop, under a window
// manager that shows the window on its way to the icon and back (openbox's animation): the reports
// on the way are where the window stands for a moment, and the window ends where it was moved.
TEST_F(WindowStateRulesTest, AHeldPageMinimisedAndRestoredThroughAnAnimationEndsWhereItWasMoved) {
    framedPageShownCentred();
    rules.holdSize(true);
    EXPECT_TRUE(showsNormal({492, 46, 400, 300}, kFrame).empty());
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
    rules.report(ShownWindow{Managed::Iconic, false, {518, 189, 400, 300}, kFrame, true});
    EXPECT_TRUE(rules.takeRequests().empty());
    EXPECT_TRUE(showsNormal({725, 1300, 400, 300}, kFrame).empty());
    EXPECT_TRUE(showsNormal({726, 1181, 400, 300}, kFrame).empty());
    EXPECT_TRUE(showsNormal({492, 46, 400, 300}, kFrame).empty());
    EXPECT_EQ(rules.state(), 0);
    EXPECT_EQ(rules.outer().topLeft(), QPoint(491, 26));
}

// A bordered page built while a maximised borderless page is an icon: the window manager draws
// the frame on the maximised window, the same frame it draws in the normal state (icewm), and
// returns the window. The frame is drawn: the desktop's next move is the desktop's.
TEST_F(WindowStateRulesTest, AFrameDrawnOnTheMaximisedWindowIsTheNormalOneWhereTheyAreAlike) {
    framedPageShownCentred();
    pageBuilt(QSize(320, 240), false, 2);
    rules.takeRequests();
    showsMaximised();
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
    EXPECT_TRUE(shows(Managed::Iconic, true, kScreen).empty());

    pageBuilt(QSize(400, 300), true, 0, false);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)});
    EXPECT_TRUE(shows(Managed::Iconic, true, kScreen, kFrame).empty());
    EXPECT_EQ(showsMaximised(kFrame), Requests{plain(Kind::Unmaximise)});
    EXPECT_EQ(showsNormal({440, 250, 400, 300}, kFrame), Requests{place({481, 300, 400, 300})});
    EXPECT_TRUE(showsNormal({481, 300, 400, 300}, kFrame).empty());

    EXPECT_TRUE(showsNormal({101, 140, 400, 300}, kFrame).empty());
    EXPECT_EQ(rules.outer().topLeft(), QPoint(100, 120));
}

// A borderless page shown maximised after a bordered one is returned by the desktop: the window
// has no frame in either state, and the desktop's next move is the desktop's.
TEST_F(WindowStateRulesTest, ABorderlessWindowReturnedByTheDesktopTakesItsMoves) {
    framedPageShownCentred();
    pageBuilt(QSize(320, 240), false, 2);
    rules.takeRequests();
    showsMaximised();
    EXPECT_EQ(showsNormal({206, 181, 320, 240}), Requests{place({480, 280, 320, 240})});
    EXPECT_TRUE(showsNormal({480, 280, 320, 240}).empty());
    EXPECT_TRUE(showsNormal({101, 140, 320, 240}).empty());
    EXPECT_EQ(rules.client(), QRect(101, 140, 320, 240));
}

// kwin tells no frame extents of a window it has not decorated. A bordered page followed by a
// borderless one before the window manager read the first page's hints (a loaded machine) is never
// framed: the window shows as asked once it stands where the page puts it, and the desktop's next
// move is the desktop's. The same where the bordered page was maximised, and the borderless one
// returns the window.
TEST_F(WindowStateRulesTest, AFrameTakenBackBeforeTheWindowManagerDrewItIsNoneOnItsWay) {
    const std::optional<QMargins> untold;
    const QRect centred(480, 280, 320, 240);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised in between" : "normal throughout");
        WindowStateRules fresh;
        rules = fresh;
        rules.screenChanged(kScreen);
        page(centred.size(), false);
        rules.askVisible(true);
        rules.takeRequests();
        EXPECT_TRUE(showsNormal(centred, untold).empty());
        ASSERT_TRUE(rules.showsAsAsked());
        if (maximised) {
            pageBuilt(QSize(400, 300), false, 2);
            EXPECT_EQ(rules.takeRequests().back(), plain(Kind::Maximise));
            EXPECT_TRUE(showsMaximised(untold).empty());
        }
        pageBuilt(centred.size(), true, maximised ? 2 : 0);
        pageBuilt(centred.size(), false, 0);
        rules.takeRequests();
        if (maximised)
            EXPECT_EQ(showsNormal({440, 250, 400, 300}, untold), Requests{place(centred)});
        EXPECT_TRUE(showsNormal(centred, untold).empty());
        EXPECT_TRUE(rules.showsAsAsked());
        EXPECT_TRUE(showsNormal({101, 140, 320, 240}, untold).empty());
        EXPECT_EQ(rules.client(), QRect(101, 140, 320, 240));
    }
}

// The desktop moves the window and minimises it before the program reads it again, and a page is
// built while it is an icon: the page keeps the frame's corner where the desktop put it.
TEST_F(WindowStateRulesTest, APageBuiltWhileAnIconKeepsTheDesktopsMoveBeforeTheMinimise) {
    framedPageShownCentred();
    EXPECT_TRUE(shows(Managed::Iconic, false, {101, 140, 400, 300}, kFrame).empty());
    EXPECT_EQ(rules.state(), 1);
    pageBuilt(QSize(600, 400), true, 0, false);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)});
    EXPECT_EQ(showsNormal({101, 140, 400, 300}, kFrame), Requests{place({101, 140, 600, 400})});

    // A window held at one size, moved and minimised so, and put back by a page where the
    // program last placed it while it is an icon (a page centred again): the icon's later
    // reports are no moves.
    EXPECT_TRUE(showsNormal({101, 140, 600, 400}, kFrame).empty());
    rules.holdSize(true);
    EXPECT_TRUE(shows(Managed::Iconic, false, {29, 415, 600, 400}, kFrame).empty());
    EXPECT_EQ(rules.client(), QRect(29, 415, 600, 400));
    rules.askOuterPlace({100, 120});
    EXPECT_TRUE(shows(Managed::Iconic, false, {29, 415, 600, 400}, kFrame).empty());
    EXPECT_EQ(rules.client(), QRect(101, 140, 600, 400));
    rules.askState(0);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)});
    EXPECT_EQ(showsNormal({29, 415, 600, 400}, kFrame), Requests{place({101, 140, 600, 400})});
}

// The desktop minimises the window before the window manager carried out a place: the icon shows
// what was asked, and the place is given once the window is restored.
TEST_F(WindowStateRulesTest, APlaceOnItsWayToAnIconIsGivenWhenItIsRestored) {
    page(QSize(400, 300), false);
    shownNormalAt({440, 250, 400, 300});
    rules.askClientPlace({10, 10});
    EXPECT_EQ(rules.takeRequests(), Requests{place({10, 10, 400, 300})});
    EXPECT_TRUE(shows(Managed::Iconic, false, {440, 250, 400, 300}).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(showsNormal({440, 250, 400, 300}), Requests{place({10, 10, 400, 300})});
}

// A page of another size built while the window is an icon: the window manager places the window
// anew as it restores it (openbox), and the page keeps the frame's corner where it stood.
TEST_F(WindowStateRulesTest, APageBuiltWhileAnIconKeepsItsPlaceWhenRestoredElsewhere) {
    framedPageShownCentred();
    rules.askState(1);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Minimise)});
    EXPECT_TRUE(shows(Managed::Iconic, false, {440, 259, 400, 300}, kFrame).empty());
    pageBuilt(QSize(600, 400), true, 0, false);
    EXPECT_EQ(rules.takeRequests(), Requests{plain(Kind::Restore)});
    EXPECT_EQ(showsNormal({465, 367, 400, 300}, kFrame), Requests{place({440, 259, 600, 400})});
}

// A place asked for while the window manager still moves the window to an earlier one is given
// once, and the window manager's answers on the way are no moves of the desktop.
TEST_F(WindowStateRulesTest, PlacesOnTheirWayAreNoDesktopMoves) {
    page(QSize(400, 300), false);
    shownNormalAt({440, 250, 400, 300});
    rules.askClientPlace({10, 10});
    rules.askClientPlace({20, 20});
    EXPECT_EQ(rules.takeRequests(),
              (Requests{place({10, 10, 400, 300}), place({20, 20, 400, 300})}));
    EXPECT_TRUE(showsNormal({10, 10, 400, 300}).empty());
    EXPECT_TRUE(showsNormal({20, 20, 400, 300}).empty());
    EXPECT_EQ(rules.client(), QRect(20, 20, 400, 300));

    // Back to the size the window still shows while the window manager has yet to carry out the
    // size before: the window is sized back, and the size on the way is no resize of the desktop.
    rules.askClientSize({500, 300});
    EXPECT_EQ(rules.takeRequests(), Requests{place({20, 20, 500, 300})});
    rules.askClientSize({400, 300});
    EXPECT_EQ(rules.takeRequests(), Requests{place({20, 20, 400, 300})});
    EXPECT_TRUE(showsNormal({20, 20, 500, 300}).empty());
    EXPECT_TRUE(showsNormal({20, 20, 400, 300}).empty());
    EXPECT_EQ(rules.client(), QRect(20, 20, 400, 300));
}

// A place that would put part of the window off the screen: the window manager keeps it on the
// screen, and the place asked for is answered there, where the window then stands for the
// program. Places asked for on the way are no such answer.
TEST_F(WindowStateRulesTest, APlaceKeptOnTheScreenIsAnsweredWhereTheWindowStands) {
    framedPageShownCentred();
    rules.askOuterPlace({100, 100});
    rules.askOuterPlace({1000, 600});
    EXPECT_EQ(rules.takeRequests(),
              (Requests{place({101, 120, 400, 300}), place({1001, 620, 400, 300})}));
    EXPECT_TRUE(showsNormal({101, 120, 400, 300}, kFrame).empty());
    EXPECT_FALSE(rules.showsAsAsked());
    EXPECT_TRUE(showsNormal({879, 499, 400, 300}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(rules.outer(), QRect(878, 479, 402, 321));
    page(QSize(320, 240), true, false);
    EXPECT_EQ(rules.takeRequests(), Requests{place({879, 499, 320, 240})});
    EXPECT_TRUE(showsNormal({879, 499, 320, 240}, kFrame).empty());

    // Asked past the screen again, the window manager leaves the window where it stands (kwin).
    rules.askOuterPlace({1100, 650});
    EXPECT_EQ(rules.takeRequests(), Requests{place({1101, 670, 320, 240})});
    EXPECT_TRUE(showsNormal({879, 499, 320, 240}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    EXPECT_EQ(rules.client(), QRect(879, 499, 320, 240));

    // A place within the work area is carried out as asked: an older place the window manager
    // shows on the way is no answer (icewm), also where a panel narrows the work area.
    rules.workAreaChanged(QRect(0, 0, 1280, 774));
    rules.askOuterPlace({300, 300});
    EXPECT_EQ(rules.takeRequests(), Requests{place({301, 320, 320, 240})});
    EXPECT_TRUE(showsNormal({101, 120, 320, 240}, kFrame).empty());
    EXPECT_FALSE(rules.showsAsAsked());
    EXPECT_TRUE(showsNormal({301, 320, 320, 240}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
    // Past the panel, the window manager keeps the window above it.
    rules.askOuterPlace({300, 600});
    EXPECT_EQ(rules.takeRequests(), Requests{place({301, 620, 320, 240})});
    EXPECT_TRUE(showsNormal({301, 533, 320, 240}, kFrame).empty());
    EXPECT_TRUE(rules.showsAsAsked());
}

// The screen changes size (a display mode): a centred window is centred on the new screen.
TEST_F(WindowStateRulesTest, ACentredWindowFollowsTheScreen) {
    page(QSize(300, 200), false);
    shownNormalAt({490, 300, 300, 200});
    rules.screenChanged({0, 0, 1024, 768});
    EXPECT_EQ(rules.takeRequests(), Requests{place({362, 284, 300, 200})});
}

} // namespace
} // namespace korvane
