#include "shell/MainWindow.h"

#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "runtime/WindowDecorations.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/Shape.h"
#include "windows/TitleBarWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A page whose window has a border and a caption (window kind 1, or 0 for none), its size in
// pixels; window state "2" maximises it.
QString borderedPage(const QString& caption, int width, int height, const QString& state = "0",
                     const QString& kind = "1") {
    return record({"Form", caption, "16777215**qk**255", "0", "0", QString::number(height * 15),
                   QString::number(width * 15), "", "", state, "", "0", kind});
}

std::string sizeText(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

std::string rectText(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + sizeText(rect.size());
}

// Whether the window manager has drawn a frame around the window. The native window's frame:
// the widget keeps an old frame after it loses its border.
bool framed(MainWindow& window) {
    return window.windowHandle()->frameGeometry().height() > window.height();
}

// Builds the first page, a bordered one, runs `beforeFraming`, and waits until the window manager
// has taken and framed the window.
void loadFramed(MainWindow& window, const std::function<void()>& beforeFraming = {}) {
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    if (beforeFraming) beforeFraming();
    ASSERT_TRUE(waitManaged(window)) << "the window manager took the window";
    ASSERT_TRUE(waitUntil([&] { return framed(window); }, kDisplayWaitMs))
        << "the window manager framed the window";
}

// The cases that run under the window manager, each with a project of its own pages.
class BorderedPageFrameWithManager : public ManagedPageTest {};

} // namespace

// The window-manager cases run in a second copy of this program under openbox.
TEST(BorderedPageFrameUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("BorderedPageFrameWithManager.*");
}

// The frame a window manager draws around a bordered page is measured once it exists, so the
// client area is the page's size on the first page and on every later one, whichever page came
// before, also after a maximised page and after a page without a border.
TEST_F(BorderedPageFrameWithManager, EveryBorderedPageKeepsItsClientArea) {
    project.page("1", {borderedPage("Page one", 600, 400)});
    project.page("2", {borderedPage("Page two", 500, 300)});
    project.page("3", {borderedPage("Page three", 400, 200, "2")});
    project.page("4", {borderedPage("Page four", 400, 200, "0", "0")});
    project.build();

    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(loadFramed(window));
    EXPECT_EQ(sizeText(window.size()), "600x400") << "first page";

    // A null client size marks the maximised page.
    const struct {
        const char* page;
        const char* client;
        bool framed;
    } pages[] = {{"2", "500x300", true}, {"1", "600x400", true}, {"2", "500x300", true},
                 {"3", nullptr, true},   {"2", "500x300", true}, {"4", "400x200", false},
                 {"1", "600x400", true}};
    for (const auto& next : pages) {
        SCOPED_TRACE(next.page);
        window.pageNumber.setText(next.page);
        ASSERT_TRUE(window.lastBuildSucceeded());
        // The window manager maximises the window, and frames or unframes it, when it gets to it.
        const auto maximised = [&] {
            return window.WindowState() == 2 && serverMaximised(window).both();
        };
        if (next.client == nullptr) {
            EXPECT_TRUE(waitUntil(maximised, kDisplayWaitMs)) << "maximised";
            continue;
        }
        waitUntil(
            [&] {
                return !maximised() && sizeText(window.size()) == next.client &&
                       framed(window) == next.framed;
            },
            kDisplayWaitMs);
        EXPECT_EQ(sizeText(window.size()), next.client);
        EXPECT_EQ(framed(window), next.framed);
    }
}

// The first bordered page is centred with its whole window, frame included, also though the window
// manager adds the frame only once the window is shown. Later bordered pages stay where the first
// one was put.
TEST_F(BorderedPageFrameWithManager, TheFirstBorderedPageIsCentredWithItsFrame) {
    project.page("1", {borderedPage("Page one", 600, 400)});
    project.page("2", {borderedPage("Page two", 500, 300)});
    project.build();

    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(loadFramed(window));
    // The window is centred again once its frame is known.
    const auto centredOffset = [&] {
        const QRect outer = window.windowHandle()->frameGeometry();
        return (outer.topLeft() - QPoint((1280 - outer.width()) / 2, (800 - outer.height()) / 2))
            .manhattanLength();
    };
    waitUntil([&] { return centredOffset() <= 2; }, kDisplayWaitMs);
    const QRect outer = window.windowHandle()->frameGeometry();
    EXPECT_LE(centredOffset(), 2) << rectText(outer) << " is not centred";

    window.pageNumber.setText("2");
    ASSERT_TRUE(window.lastBuildSucceeded());
    waitUntil([&] { return sizeText(window.size()) == "500x300" && framed(window); },
              kDisplayWaitMs);
    EXPECT_EQ(window.windowHandle()->frameGeometry().topLeft(), outer.topLeft())
        << "a later bordered page keeps the place";
}

// A window moved before the window manager has framed it stays where it was moved.
TEST_F(BorderedPageFrameWithManager, AWindowMovedBeforeItsFrameIsNotCentredAgain) {
    project.page("1", {borderedPage("Page one", 600, 400)});
    project.build();

    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(loadFramed(window, [&] { window.Move(1500, 1500, -1, -1); }));
    // The window manager keeps either the frame or the client area at the point asked for.
    const auto atPoint = [&] {
        return window.windowHandle()->frameGeometry().topLeft() == QPoint(100, 100) ||
               window.windowHandle()->geometry().topLeft() == QPoint(100, 100);
    };
    EXPECT_TRUE(waitUntil(atPoint, kDisplayWaitMs))
        << rectText(window.windowHandle()->frameGeometry());
}

// A project with its own title bar: the band touches the window's outer top on every page, the
// client top of a page without a border and the frame of a page with one, also when the window
// manager takes the old frame away or adds a new one only after the page is built. A page
// without a border is centred on the screen with the size it has without the old frame.
TEST_F(BorderedPageFrameWithManager, TheTitleBarTouchesEveryPageAndBorderlessPagesAreCentred) {
    project.member("TbRsG.tib", "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,False,"
                                "True,False,False,255\r\n");
    project.page("1", {borderedPage("Page one", 600, 400)});
    project.page("2", {borderedPage("Page two", 500, 300, "0", "0")});
    project.page("3", {borderedPage("Page three", 400, 200)});
    project.page("4", {borderedPage("Page four", 640, 480, "0", "0")});
    project.build();

    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(loadFramed(window));
    TitleBarWindow* bar = WindowDecorations::of(window).titleBarWindow();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());

    const char* pages[] = {"1", "2", "3", "4", "1", "4", "2"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        if (window.pageNumber.Text() != page) window.pageNumber.setText(page);
        ASSERT_TRUE(window.lastBuildSucceeded());
        const bool wantFramed = page == std::string("1") || page == std::string("3");
        const auto barTouches = [&] {
            const QRect outer = window.windowHandle()->frameGeometry();
            return bar->geometry() ==
                   QRect(outer.left(), outer.top() - bar->height(), outer.width(), bar->height());
        };
        const auto centred = [&] {
            const QRect client = window.geometry();
            return client.topLeft() ==
                   QPoint((1280 - client.width()) / 2, (800 - client.height()) / 2);
        };
        waitUntil(
            [&] {
                return framed(window) == wantFramed && barTouches() && (wantFramed || centred());
            },
            kDisplayWaitMs);
        const QRect outer = window.windowHandle()->frameGeometry();
        EXPECT_EQ(framed(window), wantFramed);
        EXPECT_EQ(rectText(bar->geometry()),
                  rectText(QRect(outer.left(), outer.top() - bar->height(), outer.width(),
                                 bar->height())))
            << "the bar takes the window's outer rectangle as "
            << rectText(bar->ownerOuterGeometry()) << ", the client area as "
            << rectText(window.geometry()) << " and the native window's as "
            << rectText(window.windowHandle()->geometry());
        if (!wantFramed) {
            const QRect client = window.geometry();
            EXPECT_EQ(rectText(client), rectText(QRect(QPoint((1280 - client.width()) / 2,
                                                              (800 - client.height()) / 2),
                                                       client.size())))
                << "centred";
        }
    }
}

namespace {

// A title-bar skin with a frame colour.
const char* const kSkin = "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,False,"
                          "True,False,False,255\r\n";

// The window's outer rectangle on the screen as the server has it: its client area and the frame
// the window manager draws around it (none on a page without a border).
QRect placedOuter(MainWindow& window) {
    const QRect client = placedGeometry(window);
    return framed(window) ? client.marginsAdded(window.windowHandle()->frameMargins()) : client;
}

// The band stands directly above the window's outer rectangle, at its width, as the server
// places both: where a click on its buttons lands.
bool bandAboveWindow(MainWindow& window, TitleBarWindow& bar) {
    const QRect outer = placedOuter(window);
    const QRect band = placedGeometry(bar);
    return band == QRect(outer.left(), outer.top() - band.height(), outer.width(), band.height());
}

} // namespace

// A project with its own title bar, pages without and with a border one after the other: the
// band stands directly above the window's frame on each, where the server shows them; the first
// bordered page is centred with the frame it gains, and a later bordered page after a borderless
// one keeps the window's outer corner where it stood.
// The centring with the frame fails here every time when the window measures its outer
// rectangle with the widget's copy of the frame instead of the native window's. The band's width
// rests on its native window being given the whole rectangle the band asks for: a move that the
// toolkit makes with the size the window system reported last keeps an older width when that
// report is a late answer to an older request. The window manager answers that late only under
// load; on an idle machine it answers each request before the next one, and this case then passes
// without that rule: it guards the band's width only under load (holding the window manager still
// while the pages change does not bring the late answer about).
TEST_F(BorderedPageFrameWithManager, TheTitleBarStandsAboveTheFrameOfEveryPage) {
    project.member("TbRsG.tib", kSkin);
    project.page("1", {borderedPage("Borderless", 500, 300, "0", "0")});
    project.page("2", {borderedPage("Bordered", 400, 200, "0", "2")});
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitManaged(window));
    TitleBarWindow* bar = WindowDecorations::of(window).titleBarWindow();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitExposed(*bar));

    QRect before;
    bool centred = false;
    const char* pages[] = {"1", "2", "1", "2"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        if (window.pageNumber.Text() != page) window.pageNumber.setText(page);
        ASSERT_TRUE(window.lastBuildSucceeded());
        const bool bordered = page == std::string("2");
        const QSize client = bordered ? QSize(400, 200) : QSize(500, 300);
        // The first bordered page is centred; a later one keeps the outer corner.
        const bool keepsCorner = bordered && centred;
        // A borderless page is settled once the program too has heard where the window manager
        // put it: a page change within the window manager's answer can take an older place.
        const QPoint centre((1280 - client.width()) / 2, (800 - client.height()) / 2);
        // The first bordered page is centred with its frame.
        const auto outerCentred = [&] {
            const QRect outer = placedOuter(window);
            const QPoint centred((1280 - outer.width()) / 2, (800 - outer.height()) / 2);
            return (outer.topLeft() - centred).manhattanLength() <= 1;
        };
        const auto settled = [&] {
            return framed(window) == bordered && placedGeometry(window).size() == client &&
                   bandAboveWindow(window, *bar) &&
                   (!keepsCorner || placedOuter(window).topLeft() == before.topLeft()) &&
                   (!bordered || keepsCorner || outerCentred()) &&
                   (bordered || (placedGeometry(window).topLeft() == centre &&
                                 window.windowHandle()->geometry().topLeft() == centre));
        };
        waitUntil(settled, kDisplayWaitMs);
        EXPECT_TRUE(settled()) << "band " << rectText(placedGeometry(*bar)) << ", window "
                               << rectText(placedOuter(window)) << ", client "
                               << rectText(placedGeometry(window)) << ", the toolkit's "
                               << rectText(window.windowHandle()->geometry());
        const QRect outer = placedOuter(window);
        if (keepsCorner) {
            EXPECT_EQ(rectText(outer), rectText(QRect(before.topLeft(), outer.size())))
                << "the frame where the window stood";
        }
        centred = centred || bordered;
        before = outer;
    }
}

// A maximised page of a project with its own title bar: the skin's frame lies along the
// window's edges, not at the page's size in its corner.
TEST_F(BorderedPageFrameWithManager, TheSkinsFrameLiesAlongTheEdgesOfAMaximisedPage) {
    project.member("TbRsG.tib", kSkin);
    project.page("1", {borderedPage("Maximised", 400, 300, "2", "0")});
    project.page("2", {borderedPage("Normal", 400, 300, "0", "0")});
    project.page("3", {borderedPage("Maximised again", 400, 300, "2", "0")});
    project.build();

    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitManaged(window));
    const Shape& frame = window.titleBarFrame();
    const auto alongTheEdges = [&] {
        return frame.isVisible() && frame.geometry() == window.rect() &&
               placedGeometry(window).size() == window.size();
    };
    for (const char* page : {"1", "2", "3"}) {
        SCOPED_TRACE(page);
        if (window.pageNumber.Text() != page) window.pageNumber.setText(page);
        ASSERT_TRUE(window.lastBuildSucceeded());
        const QSize size = page == std::string("2")
                               ? QSize(400, 300)
                               : QGuiApplication::primaryScreen()->availableGeometry().size();
        waitUntil([&] { return alongTheEdges() && window.size() == size; }, kDisplayWaitMs);
        EXPECT_EQ(rectText(frame.geometry()), rectText(window.rect()))
            << "window " << rectText(placedGeometry(window));
        EXPECT_EQ(sizeText(window.size()), sizeText(size));
    }
}
