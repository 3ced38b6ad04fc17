#include "windows/TitleBarWindow.h"

#include "support/ChildCopyRun.h"
#include "support/EventWatch.h"
#include "support/TestSupport.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/StubbornWindowManager.h"
#include "support/ui/TestDisplay.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/WindowManagerLink.h"
#include "windows/TitleBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStringList>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(TitleBarWindow, SkinRecordsGoThroughTheBarsCheckedSettings) {
    test::TempFolder folder;
    QWidget owner;
    TitleBarWindow window(&owner);
    EXPECT_EQ(window.bar().look().Style, 14);
    // Two records: the last wins; a style above 16 bits keeps the window's own, an icon style of
    // 7 becomes 2, a cover of 0 becomes 1.
    const QString path = folder.write(
        "TbRsG.tib", "1,2,3,4,5,6,7,8,9,10,3,0,True,True,5,True,False,True,False,True,255\r\n"
                     "11,12,13,14,15,16,17,18,19,20,40000,7,False,true,0,0,1,0,1,False,65280\r\n");
    EXPECT_EQ(window.applySkinFile(path), std::optional<int32_t>(65280));
    const TitleBarLook& look = window.bar().look();
    EXPECT_EQ(look.BackColorV1Begin, 11);
    EXPECT_EQ(look.BackColor, 17);
    EXPECT_EQ(look.Style, 14);
    EXPECT_EQ(look.IconStyle, 2);
    EXPECT_EQ(look.BackColorCover, 1.f);
    EXPECT_FALSE(look.ShowClose);
    EXPECT_TRUE(look.Caption3DLeft);
    EXPECT_FALSE(look.CaptionBorder);

    TitleBarWindow empty(&owner);
    EXPECT_EQ(empty.applySkinFile(folder.write("empty.tib", "")), std::nullopt);
    EXPECT_EQ(empty.applySkinFile(folder.file("missing.tib")), std::nullopt);
    EXPECT_EQ(empty.bar().look().Style, 14);
}

TEST(TitleBarWindow, StandsAboveItsOwnerAndTheOwnerFollowsItsMoves) {
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setWindowTitle(QStringLiteral("Presentation"));
    owner.setGeometry(200, 300, 400, 250);
    owner.show();
    TitleBarWindow window(&owner);
    window.load(QString());
    EXPECT_EQ(window.bar().look().Caption, QStringLiteral("Presentation"));
    window.placeAboveOwner();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.geometry(), QRect(200, 300 - 33, 400, 33));
    EXPECT_EQ(window.bar().size(), QSize(400, 33));
    EXPECT_EQ(owner.pos(), QPoint(200, 300));

    // A move that is no drag of the band leaves the owner where it is.
    window.move(70, 80);
    QApplication::processEvents();
    EXPECT_EQ(owner.pos(), QPoint(200, 300));
    emit window.bar().dragStarted();
    window.move(50, 60);
    QApplication::processEvents();
    EXPECT_EQ(owner.pos(), QPoint(50, 93));
    emit window.bar().bandReleased();
    window.move(20, 30);
    QApplication::processEvents();
    EXPECT_EQ(owner.pos(), QPoint(50, 93));
}

TEST(TitleBarWindow, MinimiseHidesTheBarAndCloseClosesTheOwnerFirst) {
    QWidget owner;
    owner.setGeometry(200, 300, 400, 250);
    owner.show();
    TitleBarWindow window(&owner);
    window.placeAboveOwner();
    window.show();
    emit window.bar().minimiseClicked();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(owner.isMinimized());
    owner.showNormal();
    window.show();
    emit window.bar().closeClicked();
    EXPECT_FALSE(owner.isVisible());
    EXPECT_FALSE(window.isVisible());
}

TEST(TitleBarWindow, GoesAndComesBackWithItsOwner) {
    // Hidden by the program (as the main window is before the exit picture shows), the owner
    // takes its bar along; shown again, it brings the bar back above itself.
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(200, 300, 400, 250);
    owner.show();
    TitleBarWindow window(&owner);
    window.placeAboveOwner();
    window.show();
    owner.hide();
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    owner.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(200, 300 - 33, 400, 33));
}

// The bar's native window is its own: the owner's other children (a page's objects), made before
// the bar shows or after, nested or not, stay drawn inside the owner's window, whose drawing of
// its children in one pass needs them to have no native window of their own.
TEST(TitleBarWindow, ShowingTheBarGivesNoOtherWidgetANativeWindow) {
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(200, 300, 400, 250);
    auto* page = new QWidget(&owner);
    for (int i = 0; i < 5; ++i) {
        new QWidget(&owner);
        new QWidget(page);
    }
    owner.show();
    TitleBarWindow window(&owner);
    window.placeAboveOwner();
    // Shown, hidden with its owner and shown again; then the owner gets new children.
    window.show();
    owner.hide();
    owner.show();
    ASSERT_TRUE(window.isVisible());
    new QWidget(&owner);
    new QWidget(page);
    QApplication::processEvents();
    EXPECT_NE(window.internalWinId(), WId(0)) << "the bar has its native window";
    QStringList native;
    for (QWidget* child : owner.findChildren<QWidget*>()) {
        if (child->window() == &owner &&
            (child->internalWinId() != 0 || child->testAttribute(Qt::WA_NativeWindow)))
            native << child->metaObject()->className();
    }
    EXPECT_TRUE(native.isEmpty()) << native.join(QStringLiteral(", ")).toStdString();
}

TEST(TitleBarWindowUnderWindowManager, RunsTheWindowManagerCases) {
    if (test::underWindowManager()) GTEST_SKIP() << "already under the window manager";
    test::runUnderWindowManager(QStringLiteral("TitleBarWindowWithManager.*"));
}

// The window system may report a size it was asked for earlier after the one asked for last (a
// late answer, seen under load). The bar is sized by nobody else, so it asks for its size again.
TEST(TitleBarWindowWithManager, ASizeTheWindowSystemReportsLateIsAskedForAgain) {
    if (!test::underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(300, 300, 500, 250);
    owner.show();
    TitleBarWindow window(&owner);
    window.placeAboveOwner();
    window.show();
    ASSERT_TRUE(test::waitManaged(owner)) << "the window manager took the owner";
    ASSERT_TRUE(test::waitManaged(window)) << "the window manager took the bar";
    const QSize wanted(500, 33);
    ASSERT_TRUE(test::waitUntil([&] { return test::placedGeometry(window).size() == wanted; },
                                test::kDisplayWaitMs));
    std::vector<QSize> reported;
    const test::EventWatch watch(window, [&](const QEvent& event) {
        if (event.type() == QEvent::Resize && event.spontaneous())
            reported.push_back(static_cast<const QResizeEvent&>(event).size());
    });

    // The window system is asked for another width past the widget, as an earlier request of
    // the widget's would have asked.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    const uint32_t width = 400;
    xcb_configure_window(x11->connection(), xcb_window_t(window.winId()), XCB_CONFIG_WINDOW_WIDTH,
                         &width);
    xcb_flush(x11->connection());
    const QSize late(400, 33);
    ASSERT_TRUE(test::waitUntil(
        [&] { return std::find(reported.begin(), reported.end(), late) != reported.end(); },
        test::kDisplayWaitMs))
        << "the window system reported the other size";
    EXPECT_TRUE(test::waitUntil(
        [&] { return window.size() == wanted && test::placedGeometry(window).size() == wanted; },
        test::kDisplayWaitMs))
        << "the bar is " << window.width() << " wide, on the screen "
        << test::placedGeometry(window).width();
}

// The copy of this program that runs under the window manager slow to let go: the display it
// runs on.
const char kSlowLetGoVariable[] = "KORVANE_SLOW_LET_GO_DISPLAY";

// A bar hidden and shown again at once, under a window manager that lets go of a window a second
// after its program unmapped it and loses a map asked for meanwhile (as icewm does): the bar waits
// for the let-go before it is mapped, and shows. Mapped at once, it would stay unmapped for good.
TEST(TitleBarWindowLetGo, ABarShownAgainWaitsUntilTheWindowManagerLetsGoOfIt) {
    test::TestDisplay display;
    ASSERT_TRUE(display.start(QSize(1024, 768))) << display.error().toStdString();
    test::StubbornWindowManager manager(
        {.firstMapUnanswered = false, .letGoAfter = std::chrono::seconds(1)});
    ASSERT_TRUE(manager.start(display.name())) << manager.error().toStdString();
    QProcessEnvironment environment = display.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(kSlowLetGoVariable), display.name());
    const test::ChildCopyRun copy =
        test::runChildCopy(QStringLiteral("TitleBarWindowLetGoWithManager.*"),
                           std::move(environment), test::kChildRunMs);
    EXPECT_TRUE(copy.passed()) << copy.failure.toStdString() << ":\n" << copy.output.toStdString();
    EXPECT_TRUE(manager.letGoAWindowItHeld()) << "the window manager never held the hidden bar";
    EXPECT_FALSE(manager.askedToMapAWindowItHeld())
        << "the bar was mapped while the window manager still held it";
}

TEST(TitleBarWindowLetGoWithManager, ABarHiddenAndShownAgainShows) {
    if (qEnvironmentVariableIsEmpty(kSlowLetGoVariable))
        GTEST_SKIP() << "run by ABarShownAgainWaitsUntilTheWindowManagerLetsGoOfIt";
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(300, 300, 500, 250);
    owner.show();
    TitleBarWindow window(&owner);
    window.placeAboveOwner();
    window.show();
    ASSERT_TRUE(test::waitExposed(window)) << "the bar never showed";
    ASSERT_TRUE(test::waitProperty(window, "WM_STATE")) << "the window manager never took the bar";
    window.hide();
    window.show();
    // The toolkit may still take the window for exposed from before it was hidden: the server
    // says whether it is mapped.
    EXPECT_TRUE(
        test::waitUntil([&] { return WindowManagerLink::mappedOnServer(window.internalWinId()); },
                        test::kDisplayWaitMs))
        << "the bar shown again was never mapped";
}

} // namespace
} // namespace korvane
