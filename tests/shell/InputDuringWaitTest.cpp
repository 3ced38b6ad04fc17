#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "controls/buttons/PushButton.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "toolkit/DeferredInput.h"
#include "windows/CopyWindow.h"
#include "windows/DownloadStripe.h"
#include "windows/DownloadWindow.h"
#include "windows/LoopbackHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;
using namespace korvane::test;

namespace {

// The files of the disc folder a page copies: large enough that the copy surely still runs when
// the user cancels it, and sparse, so that the disc folder takes no room.
constexpr int kBigFiles = 3;
constexpr qint64 kBigFileBytes = qint64(512) << 20;

// Page 2's opening actions wait for the user or for outside work, inside the page's build.
class InputDuringWaitTest : public ::testing::Test {
  protected:
    InputDuringWaitTest() : installed(services) {
        environment.set("TMP", QFile::encodeName(temp.path()));
        addSounds(project);
        project.page("1", {formRecord("Small"), labelRecord(1, "")});
    }

    // Builds page 2 with its opening action; while the build runs, `during` is called every
    // millisecond, from the events the action's wait lets run, until it returns true.
    void buildPageWith(const QString& openingAction, std::function<bool()> during) {
        project.page("2", {formRecord("Waits"), labelRecord(1, ""), openingRecord(openingAction)});
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
        window.onPageOpenTimer();
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (during()) watch.stop();
        });
        watch.start();
        window.pageNumber.setText("2");
        EXPECT_FALSE(watch.isActive())
            << "the wait ended without the user: " << services.titles().join(", ").toStdString();
        EXPECT_TRUE(window.lastBuildSucceeded());
    }

    // The shown window of that kind, if any.
    template <typename Window> static Window* shown() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Window*>(widget); found && found->isVisible())
                return found;
        }
        return nullptr;
    }

    // A click on a button as the user makes it: through its window, as the window system
    // hands it on.
    static void clickThroughWindow(QWidget& button) {
        QWidget& top = *button.window();
        QTest::mouseClick(top.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button.mapTo(&top, button.rect().center()));
    }

    RecordingServices services;
    ScopedServices installed;
    ScopedEnvironment environment;
    TempFolder temp;
    PageProject project;
    MainWindow window;
};

} // namespace

// A copy that a page's opening actions run stops when the user clicks its Cancel: the click
// reaches the copy's window at once instead of waiting for the build, which waits for the copy.
TEST_F(InputDuringWaitTest, CancelStopsACopyThatAPagesOpeningActionsRun) {
    project.dataFile("Big/small.txt", "small");
    for (int i = 1; i <= kBigFiles; ++i) {
        QFile big(project.folder() + QStringLiteral("/Data/Big/part%1.bin").arg(i));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kBigFileBytes));
    }
    bool clicked = false;
    buildPageWith("copy***Sepa***Data\\Big#**qk**#[Temp]", [&] {
        CopyWindow* copy = shown<CopyWindow>();
        if (copy == nullptr || !copy->copying()) return false;
        clickThroughWindow(copy->cancelButton());
        clicked = true;
        return true;
    });
    ASSERT_TRUE(clicked);
    EXPECT_EQ(services.titles(), QStringList{"Copy Cancelled"});
    EXPECT_LT(QDir(temp.file("Big")).entryList({"part*"}, QDir::Files).size(), kBigFiles)
        << "the copy stopped early";
}

// The same for a download that a page's opening actions run: its window's Cancel stops it.
TEST_F(InputDuringWaitTest, CancelStopsADownloadThatAPagesOpeningActionsRun) {
    LoopbackHttpServer server;
    // The server sends the first bytes and then nothing more: the transfer runs until stopped.
    server.route("/slow.iso", {200, QByteArray(1 << 20, 'x'), true, 1000});
    bool clicked = false;
    buildPageWith("Download***Sepa***" + server.url("/slow.iso") + "#**qk**#[Temp]#**qk**#0", [&] {
        DownloadWindow* download = shown<DownloadWindow>();
        if (download == nullptr || !download->stripe().isRunning()) return false;
        clickThroughWindow(download->cancelButton());
        clicked = true;
        return true;
    });
    ASSERT_TRUE(clicked);
    EXPECT_EQ(shown<DownloadWindow>(), nullptr);
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        << "nothing is saved of a stopped download";
}

// A key made during a wait asks for its shortcut at once; a key kept during work asks for it
// when it is handed on, once the work is done.
TEST(InputDuringWaitShortcut, AKeyAsksForItsShortcutWhenItReachesTheProgram) {
    QWidget top;
    top.resize(100, 100);
    top.show();
    QApplication::setActiveWindow(&top);
    int triggered = 0;
    QShortcut shortcut(QKeySequence(Qt::Key_F5), &top);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++triggered; });
    {
        const DeferredInput::Scope work;
        QTest::keyClick(top.windowHandle(), Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(triggered, 0) << "kept during the work";
        {
            const DeferredInput::UserWait waits;
            QTest::keyClick(top.windowHandle(), Qt::Key_F5);
            EXPECT_EQ(triggered, 1) << "at once during the wait";
        }
    }
    EXPECT_TRUE(waitUntil([&] { return triggered == 2; }));
    EXPECT_EQ(triggered, 2);
}
