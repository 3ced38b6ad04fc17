/*
 * Runs the download window against a local server and checks how it follows its stripe from start
 * to close. The fixture sets address, folder and open flag, shows the window and arms a start
 * timer, so the transfer begins later, while a test waits. Success closes the window by itself,
 * which is what the tests wait for; failure or Stop leaves it open with a changed headline. A
 * recording launcher collects the files the window asks to open.
 */
#include "windows/DownloadWindow.h"

#include "LoopbackHttpServer.h"
#include "RecordingLauncher.h"
#include "controls/buttons/PushButton.h"
#include "support/TestSupport.h"
#include "windows/DownloadStripe.h"

#include <QDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::waitUntil;

class DownloadWindowTest : public ::testing::Test {
  protected:
    // The settings come before armStart(), so that they are in place when the timer fires. The
    // open flag is a text, "1" or "0".
    void start(const char* path, const char* openFlag) {
        window.setAddress(server.url(path));
        window.setFolder(folder.path());
        window.setOpenWhenDone(QString::fromLatin1(openFlag));
        window.show();
        window.armStart();
    }

    test::LoopbackHttpServer server;
    test::TempFolder folder;
    // Declared before the window and so destroyed after it: the recording launcher is there for
    // the window's whole life.
    test::ScopedLauncher services;
    DownloadWindow window;
};

TEST_F(DownloadWindowTest, OpensTheFileWhenAskedAndCloses) {
    server.route("/guide.pdf", {200, "%PDF-1.4 guide"});
    start("/guide.pdf", "1");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Downloading...."));
    // A failed transfer keeps the window visible, so this wait would then run out instead of
    // passing.
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));

    const QString saved = QDir(folder.path()).filePath(QStringLiteral("guide.pdf"));
    EXPECT_EQ(window.savedPath(), saved);
    EXPECT_EQ(test::readFile(saved), QByteArray("%PDF-1.4 guide"));
    ASSERT_EQ(services.launcher.opened.size(), 1u);
    EXPECT_EQ(services.launcher.opened[0], QUrl::fromLocalFile(saved));
    // The flag falls back to "0" once the file has been opened, so one request opens one file.
    EXPECT_EQ(window.openWhenDone(), QStringLiteral("0"));
}

// Each progress report copies the stripe's caption into the status line. The stripe renews its
// caption once a second, so the two differ after a tick that came after the last report: the
// rule is checked with a report of the test's own.
TEST_F(DownloadWindowTest, StatusLineTakesTheCaptionAtEachProgressReport) {
    // The space in "1 KB" marks the text as the test's own: the stripe's size format writes "1KB",
    // so a line rebuilt from the numbers would not match.
    window.stripe().setCaption(QStringLiteral("Downloaded..1 KB/2 KB"));
    window.stripe().downloadEvents().DownloadProgress(1024, 2048);
    EXPECT_EQ(window.statusLine(), QStringLiteral("Downloaded..1 KB/2 KB"));
}

TEST_F(DownloadWindowTest, SavesWithoutOpeningUnlessAsked) {
    server.route("/data.csv", {200, "a,b"});
    start("/data.csv", "0");
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(test::readFile(window.savedPath()), QByteArray("a,b"));
    EXPECT_TRUE(services.launcher.opened.empty());
}

TEST_F(DownloadWindowTest, FailedTransferKeepsTheWindowOpenUntilCancel) {
    start("/absent.bin", "1");
    ASSERT_TRUE(
        waitUntil([&] { return !window.startTimerActive() && !window.stripe().isRunning(); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.closeTimerActive());
    EXPECT_TRUE(window.savedPath().isEmpty());
    EXPECT_TRUE(services.launcher.opened.empty());
    // The window says that it failed and why, never that it is still in progress.
    EXPECT_EQ(window.headline(), QStringLiteral("The download failed."));
    EXPECT_EQ(window.statusLine(), QStringLiteral("Download failed: HTTP 404 Not Found"));
    EXPECT_EQ(window.stripe().stopResumeCaption(), QStringLiteral("Resume"));

    window.cancelButton().events().Click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DownloadWindowTest, CancelStopsARunningTransfer) {
    server.route("/slow.iso", {200, QByteArray(5000, 'x'), true, 100});
    start("/slow.iso", "1");
    // Cancelling earlier would meet only the armed timer, not a transfer under way.
    ASSERT_TRUE(waitUntil([&] { return window.stripe().isRunning(); }));
    window.cancelButton().events().Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.stripe().isRunning());
    // Hidden entries are included because a plain emptiness test would overlook a temporary with a
    // leading dot.
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Stop says in the window that the download was stopped, not that it is in progress; Resume
// says again that it runs, and the file then arrives.
TEST_F(DownloadWindowTest, StopSaysTheDownloadStoppedAndResumeThatItRunsAgain) {
    const QByteArray body = QByteArray("0123456789").repeated(50000);
    server.route("/big.dat", {200, body, true, 100000});
    start("/big.dat", "0");
    ASSERT_TRUE(waitUntil([&] { return window.stripe().isRunning(); }));
    EXPECT_EQ(window.headline(), QStringLiteral("Please wait download in progress ....."));

    // The click goes to the stripe, not the window, so this also checks that the window hears of a
    // stop and a resume made there.
    window.stripe().clickStopResume();
    EXPECT_FALSE(window.stripe().isRunning());
    EXPECT_EQ(window.headline(), QStringLiteral("Download stopped"));
    EXPECT_TRUE(window.isVisible());

    server.route("/big.dat", {200, body});
    window.stripe().clickStopResume();
    EXPECT_EQ(window.headline(), QStringLiteral("Please wait download in progress ....."));
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(test::readFile(window.savedPath()), body);
}

TEST(DownloadWindowFolder, UnknownFolderIsTheUsersDownloadFolderNeverTheRoot) {
    test::TempFolder home;
    test::ScopedEnvironment environment;
    // Both variables are set before the window is built, so the result does not depend on the
    // account that runs the test.
    environment.set("HOME", home.path().toUtf8());
    environment.set("XDG_CONFIG_HOME", home.file(QStringLiteral("config")).toUtf8());
    DownloadWindow window;
    window.setFolder(QString());
    const QString target = window.targetFolder();
    // Needed beside the next check, because an empty path stays empty when cleaned and would pass
    // as "not the root".
    EXPECT_FALSE(target.isEmpty());
    // Cleaning first catches other spellings of the root, such as "//" or "/.".
    EXPECT_NE(QDir::cleanPath(target), QStringLiteral("/"));
}

TEST_F(DownloadWindowTest, CancelButtonKeepsItsPlaceOnceShown) {
    window.show();
    // Measured after show(), so a layout step that moves or resizes the button on showing would be
    // noticed.
    EXPECT_EQ(window.cancelButton().geometry(), QRect(316, 112, 92, 28));
}

} // namespace
} // namespace korvane
