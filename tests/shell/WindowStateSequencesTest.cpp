// The main window through sequences of pages of every window kind and window-state code, under
// window managers that differ in how they read window hints: after every step the state as the
// window manager has it agrees with the program's, the client area has the page's size, the
// window stands where the rules place it, and the page is drawn whole over it.

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "PageSequenceRun.h"
#include "support/ui/WindowManagerRun.h"

#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A row: pages 1, 2, ... and the steps after the first page; a project with `skin` has its own
// title bar. A row of a walk's seed runs only under the window manager the walk ran under, where
// it is named.
struct SequenceRow {
    const char* name;
    std::vector<SequencePage> pages;
    std::vector<SequenceStep> steps;
    bool skin = false;
    const char* walkedUnder = nullptr;
};

void PrintTo(const SequenceRow& row, std::ostream* out) {
    *out << row.name;
}

constexpr QSize kSmall(320, 240);
constexpr QSize kMiddle(400, 300);
constexpr QSize kLarge(600, 400);

SequencePage page(int colour, const char* state, const char* kind, QSize size) {
    return {colour, state, kind, size};
}

// The nine pages of the seeded walk: each kind with each code, in three sizes.
std::vector<SequencePage> walkPages() {
    return {page(kRed, "0", "0", kMiddle),    page(kBlue, "0", "2", kLarge),
            page(kGreen, "0", "3", kSmall),   page(kYellow, "2", "0", kLarge),
            page(kCyan, "2", "2", kSmall),    page(kMagenta, "2", "3", kMiddle),
            page(kOrange, "0", "2", kMiddle), page(kPurple, "0", "0", kSmall),
            page(kWhite, "0", "3", kLarge)};
}

std::vector<SequenceRow> rows() {
    const SequenceStep unmaximise = step(SequenceStep::DesktopUnmaximise);
    return {
        // A first page of each kind, normal or maximised; a maximised one that the desktop
        // returns comes back at its size, centred (a bordered one with its frame).
        {"FirstBorderlessPageNormal", {page(kRed, "0", "0", kMiddle)}, {}},
        {"FirstBorderlessPageMaximisedThenReturned", {page(kRed, "2", "0", kMiddle)}, {unmaximise}},
        {"FirstBorderedPageNormal", {page(kRed, "0", "2", kMiddle)}, {}},
        {"FirstBorderedPageMaximisedThenReturned", {page(kRed, "2", "2", kMiddle)}, {unmaximise}},
        {"FirstShapedPageNormal", {page(kRed, "0", "3", kMiddle)}, {}},
        {"FirstShapedPageMaximisedThenReturned", {page(kRed, "2", "3", kMiddle)}, {unmaximise}},
        // A normal page after a maximised one of another size takes its own size, centred.
        {"ShapedPageAfterAMaximisedPageHasItsOwnSize",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "2", "0", kLarge),
          page(kGreen, "0", "3", kMiddle)},
         {go(2), go(3)}},
        {"ShapedPageAfterAMaximisedBorderedPageHasItsOwnSize",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "2", "2", kSmall),
          page(kGreen, "0", "3", kSmall)},
         {go(2), go(3)}},
        // Two maximised pages of other sizes, then a normal page, then the first bordered page.
        {"NormalPagesAfterTwoMaximisedPages",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "2", "0", kLarge),
          page(kGreen, "2", "3", kSmall), page(kYellow, "0", "0", kMiddle),
          page(kCyan, "0", "2", kLarge)},
         {go(2), go(3), go(4), go(5)}},
        {"TheDesktopReturnsAMaximisedShapedPageAtItsSize",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "2", "0", kLarge),
          page(kGreen, "2", "3", kSmall)},
         {go(2), go(3), unmaximise}},
        // A bordered page comes back to the same place after each maximised borderless page.
        {"ABorderedPageStandsStillAcrossMaximisedPages",
         {page(kRed, "0", "2", kMiddle), page(kBlue, "2", "0", kLarge)},
         {go(2), go(1), go(2), go(1), go(2), go(1)}},
        // A maximised page after a maximised page of another window kind stands whole over the
        // available area in its own frame (the window manager changes the frame of a maximised
        // window), also when the frame goes away.
        {"ABorderedPageMaximisedAfterAMaximisedShapedPageStandsWhole",
         {page(kRed, "2", "3", kMiddle), page(kBlue, "2", "2", kSmall)},
         {go(2)}},
        {"MaximisedBorderedAndBorderlessPagesInTurnStandWhole",
         {page(kRed, "2", "2", kMiddle), page(kBlue, "2", "0", kSmall)},
         {go(2), go(1), go(2)}},
        // A maximised page minimised and restored is maximised, and returns at its own size.
        {"AMaximisedPageMinimisedByMinReturnsAtItsSize",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "2", "0", kLarge)},
         {go(2), step(SequenceStep::Min), step(SequenceStep::DesktopRestore), unmaximise}},
        {"AMaximisedPageMinimisedByTheDesktopReturnsAtItsSize",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "2", "0", kLarge)},
         {go(2), step(SequenceStep::DesktopMinimise), step(SequenceStep::DesktopRestore),
          unmaximise}},
        // A maximised shaped page built while the window is an icon (the program hides the window
        // to build it): the icon is withdrawn, and the page comes back maximised over the screen.
        {"AMaximisedShapedPageBuiltWhileAnIconIsMaximised",
         {page(kRed, "2", "0", kLarge), page(kBlue, "0", "0", kSmall),
          page(kGreen, "2", "3", kMiddle)},
         {go(2), step(SequenceStep::Min), go(3), step(SequenceStep::DesktopMinimise), go(1),
          go(3)}},
        // A page of the screen's size, then a maximised page: the next normal page has its size.
        {"ANormalPageAfterAScreenSizedOneHasItsSize",
         {page(kRed, "0", "0", QSize(1280, 800)), page(kBlue, "2", "0", kMiddle),
          page(kGreen, "0", "0", kMiddle)},
         {go(2), go(3)}},
        // A maximised page after pages of other sizes, minimised and restored, is drawn whole.
        {"ARestoredMaximisedPageIsDrawnWhole",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "0", "0", QSize(500, 350)),
          page(kGreen, "2", "0", kLarge)},
         {go(2), go(3), step(SequenceStep::Min), step(SequenceStep::DesktopRestore)}},
        // With its own title bar: the band stands above a shaped page; a maximised shaped page
        // after a bordered one is maximised.
        {"TheTitleBarStandsAboveAShapedPage",
         {page(kRed, "0", "2", kMiddle), page(kBlue, "0", "3", kMiddle)},
         {go(2)},
         true},
        {"AMaximisedShapedPageAfterABorderedOneWithATitleBar",
         {page(kRed, "0", "2", kMiddle), page(kBlue, "2", "3", kMiddle)},
         {go(2)},
         true},
        // A page moved by the desktop, minimised by "min" and restored by the desktop comes back
        // where it was moved, also where the window manager shows it on its way to the icon and
        // back (openbox's animation, read midway on a loaded machine).
        {"AMovedPageMinimisedByMinComesBackWhereItWasMoved",
         {page(kRed, "0", "2", kMiddle)},
         {moveTo({491, 26}), step(SequenceStep::Min), step(SequenceStep::DesktopRestore),
          moveTo({137, 83}), step(SequenceStep::Min), step(SequenceStep::DesktopRestore)}},
        // A pager sends a burst of moves as its user drags the window's thumbnail: the page ends
        // where the last move put it, at its size (fluxbox adds the title's height to a held
        // window at each move), its title bar's band above it.
        {"ABurstOfTheDesktopsMovesLeavesABorderedPageAtTheLast",
         {page(kRed, "0", "2", kMiddle)},
         {burstTo({200, 150}, 60, 0), burstTo({500, 300}, 5, 20), burstTo({120, 90}, 60, 0)}},
        {"ABurstOfTheDesktopsMovesLeavesABorderedPageAtTheLastUnderItsTitleBar",
         {page(kRed, "0", "2", kMiddle)},
         {burstTo({200, 150}, 60, 0), burstTo({500, 300}, 5, 20), burstTo({120, 90}, 60, 0),
          moveTo({300, 200})},
         true},
        // The user drags the title bar's band with the pointer, time after time: the window
        // follows it and ends directly under it, shaped or bordered, also on the next page; one
        // the window manager keeps on the screen at the end of a drag (the last drag of the
        // bordered page would put its frame past the screen's bottom) has the band follow it.
        {"AShapedPageEndsUnderTheBandTheUserDragged",
         {page(kRed, "0", "2", kMiddle), page(kBlue, "0", "3", kMiddle)},
         {go(2), dragBandBy({-150, -100}), dragBandBy({220, 140}), dragBandBy({-60, 90})},
         true},
        {"ABorderedPageEndsUnderTheBandTheUserDragged",
         {page(kRed, "0", "2", kMiddle), page(kBlue, "0", "3", kMiddle)},
         {dragBandBy({-150, -100}), go(2), dragBandBy({220, 140}), go(1), dragBandBy({-60, 90})},
         true},
        // A bordered page asks to be maximised.
        {"ABorderedPageIsMaximised",
         {page(kRed, "0", "2", kMiddle), page(kBlue, "2", "2", kLarge)},
         {go(2)}},
        // The first bordered page after a borderless one is framed and centred with its frame;
        // borderless pages after it are centred, and bordered ones keep its frame's corner.
        {"ABorderedPageAfterABorderlessOneIsCentredWithItsFrame",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "0", "2", kMiddle)},
         {go(2)}},
        {"BorderlessAndBorderedPagesInTurn",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "0", "2", kLarge)},
         {go(2), go(1), go(2), go(1), go(2)}},
        // The page after a first page that the desktop returned from the maximised state stands
        // where the rules put it, on the screen.
        {"APageAfterAReturnedFirstMaximisedPage",
         {page(kRed, "2", "2", kMiddle), page(kBlue, "0", "2", kLarge),
          page(kGreen, "0", "0", kSmall)},
         {unmaximise, go(2), go(3)}},
    };
}

// Rows that send the window to the notification area ("try") and bring it back through its icon.
std::vector<SequenceRow> trayRows() {
    const SequenceStep trayAndBack = step(SequenceStep::TrayAndBack);
    const SequenceStep min = step(SequenceStep::Min);
    const SequenceStep minimise = step(SequenceStep::DesktopMinimise);
    const SequenceStep restore = step(SequenceStep::DesktopRestore);
    const SequenceStep unmaximise = step(SequenceStep::DesktopUnmaximise);
    return {
        // A maximised page comes back maximised; the normal page after it has its own size.
        {"ANormalPageAfterAMaximisedOneBackFromTheNotificationArea",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "2", "0", kLarge),
          page(kGreen, "0", "0", kMiddle), page(kYellow, "0", "2", kSmall)},
         {go(2), trayAndBack, go(3), trayAndBack, step(SequenceStep::Min),
          step(SequenceStep::DesktopRestore), go(4)}},
        {"ABorderedMaximisedPageBackFromTheNotificationArea",
         {page(kRed, "0", "2", kMiddle), page(kBlue, "2", "2", kLarge)},
         {go(2), trayAndBack, go(1)}},
        // A window manager that withdraws a bordered window puts its client area where its frame
        // stood (metacity): the window comes back with its frame there, time after time.
        {"ABorderedPageBackFromTheNotificationAreaKeepsItsFrameCorner",
         {page(kRed, "0", "0", kLarge), page(kBlue, "0", "2", kLarge)},
         {go(2), trayAndBack, trayAndBack, trayAndBack, go(1), go(2), trayAndBack}},
        // Found by the walk (seed 591196824, under icewm): a maximised shaped page after the
        // bordered page 2, built hidden while the window manager still let go of the window,
        // was never shown again (at page 6 after page 2, steps 10 and 24).
        {"AMaximisedShapedPageAfterABorderedOneIsShownAgain",
         walkPages(),
         {minimise, restore, minimise,   restore, go(7),       go(9),   minimise,    restore,
          go(2),    go(6),   unmaximise, go(4),   min,         restore, min,         restore,
          minimise, restore, go(9),      go(3),   trayAndBack, go(2),   trayAndBack, go(6)}},
        // Found by the walk under fluxbox, seed 825090157 to step 18: a bordered page minimised
        // and restored by the desktop, then moved by it, was a title's height taller. fluxbox
        // adds the title's height to a pager's move, and the move came while the page's place
        // was still on its way: the page is given its size back where the desktop put it.
        {"ABorderedPageMovedAfterARestoreKeepsItsSize",
         walkPages(),
         {go(5), unmaximise, go(7), go(3), go(7), moveTo({844, 445}), go(9), min, restore,
          trayAndBack, moveTo({116, 297}), go(1), go(5), unmaximise, go(2), minimise, restore,
          moveTo({323, 256})},
         false,
         "fluxbox"},
        // Found by the walk under fluxbox, seed 1577958972 to step 55: a held page a title's
        // height taller after the desktop moved it (step 35, as above), the icon's return
        // (step 52), and a borderless page moved and sent to the notification area (step 55).
        {"TheWalkOfSeed1577958972",
         walkPages(),
         {min,
          restore,
          moveTo({784, 310}),
          moveTo({597, 325}),
          minimise,
          go(7),
          go(9),
          min,
          restore,
          minimise,
          restore,
          go(4),
          go(8),
          trayAndBack,
          trayAndBack,
          minimise,
          restore,
          minimise,
          restore,
          go(5),
          min,
          restore,
          go(4),
          minimise,
          restore,
          unmaximise,
          moveTo({232, 371}),
          go(1),
          min,
          restore,
          go(6),
          unmaximise,
          moveTo({385, 326}),
          go(7),
          moveTo({491, 26}),
          min,
          restore,
          go(5),
          unmaximise,
          moveTo({707, 281}),
          min,
          restore,
          go(3),
          min,
          restore,
          go(5),
          minimise,
          restore,
          unmaximise,
          go(2),
          go(7),
          trayAndBack,
          go(1),
          moveTo({606, 132}),
          trayAndBack},
         false,
         "fluxbox"},
        // Found by the walk under fluxbox, seed 1801599636 to step 30: the borderless page 8 moved
        // by the desktop and sent to the notification area came back centred (as the row below).
        {"TheWalkOfSeed1801599636",
         walkPages(),
         {go(9),
          min,
          go(4),
          minimise,
          go(3),
          min,
          restore,
          go(9),
          minimise,
          restore,
          go(8),
          go(7),
          moveTo({141, 27}),
          min,
          restore,
          trayAndBack,
          go(9),
          go(7),
          trayAndBack,
          minimise,
          restore,
          go(1),
          min,
          restore,
          go(6),
          min,
          go(2),
          go(8),
          moveTo({320, 63}),
          trayAndBack},
         false,
         "fluxbox"},
        // Found by the walk (seeds 1577958972 and 1801599636, under fluxbox): a borderless page
        // after bordered ones, moved by the desktop and sent to the notification area, came back
        // centred. The desktop moved the window before the program had heard the window manager
        // take the frame away, so the move was taken for the window manager's own: the window
        // shows as asked only once the program has heard its frame.
        {"ABorderlessPageMovedByTheDesktopComesBackWhereItWasMoved",
         {page(kRed, "0", "0", kMiddle), page(kBlue, "0", "2", kLarge),
          page(kOrange, "0", "2", kMiddle)},
         {go(2), go(3), trayAndBack, go(1), moveTo({606, 132}), trayAndBack}},
    };
}

// Rows run one after another in a second copy of the program, each failing at its first step
// that does not show as expected; a step that fails waits out the whole deadline of its check.
constexpr int kSequencesRunMs = 1200000;

class WindowStateSequencesWithManager : public ManagedPageTest,
                                        public ::testing::WithParamInterface<SequenceRow> {};

// The filter of the child copy for the rows of `instance` that run under `manager`: a row that a
// walk found runs only under the window manager the walk ran under, and is no row of the others.
QString rowsUnder(const char* instance, const std::vector<SequenceRow>& table,
                  WindowManager manager) {
    const QString suite = QString::fromLatin1(instance) + "/WindowStateSequencesWithManager.";
    QStringList others;
    for (const SequenceRow& row : table)
        if (row.walkedUnder != nullptr &&
            windowManagerName(manager) != QLatin1String(row.walkedUnder))
            others << suite + "ShowsEveryStep/" + row.name;
    return suite + "*" + (others.isEmpty() ? QString() : "-" + others.join(':'));
}

} // namespace

// The rows run under each window manager that the desktops users run ship; one that is not
// installed is skipped.
class WindowStateSequencesUnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(WindowStateSequencesUnderWindowManager, ShowEveryStep) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager(rowsUnder("Rows", rows(), GetParam()), {}, GetParam(), kSequencesRunMs);
}

// The rows with the notification area run with one along the top edge of the screen.
TEST_P(WindowStateSequencesUnderWindowManager, ShowEveryStepThroughTheNotificationArea) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager(rowsUnder("TrayRows", trayRows(), GetParam()), DesktopParts{true},
                          GetParam(), kSequencesRunMs);
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowStateSequencesUnderWindowManager,
                         ::testing::ValuesIn(everyWindowManager()),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return windowManagerCaseName(info.param);
                         });

TEST_P(WindowStateSequencesWithManager, ShowsEveryStep) {
    const SequenceRow& row = GetParam();
    SCOPED_TRACE("under " + runningWindowManager().toStdString());
    PageSequenceRun run(project, row.pages, row.skin);
    ASSERT_TRUE(run.start());
    for (const SequenceStep& next : row.steps)
        ASSERT_TRUE(run.perform(next));
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowStateSequencesWithManager, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<SequenceRow>& info) {
                             return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(TrayRows, WindowStateSequencesWithManager, ::testing::ValuesIn(trayRows()),
                         [](const ::testing::TestParamInfo<SequenceRow>& info) {
                             return std::string(info.param.name);
                         });
