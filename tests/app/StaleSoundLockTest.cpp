// The program where the JACK sound server's metadata database was left locked by a program that
// ended while it opened a JACK client: every JACK client open of the user then waits for good,
// also where no JACK server runs. The runtime, started as a user starts it with the real sound
// sinks, shows its page with its background music, plays the movie a click starts (its pictures
// change on the screen) and ends on Alt+F4, also where a JACK server answers.

#include "DiscMovie.h"
#include "DiscRuntime.h"
#include "support/LocalSocketServer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/PageProject.h"
#include "support/ui/WindowManagerRun.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace korvane::test;

namespace {

const QString kFixture = QStringLiteral(KORVANE_FIXTURES_DIR "/sound/jack-stale-lock.tar.gz");
const QString kRunner = QStringLiteral(KORVANE_STALE_JACK_LOCK_RUNNER);

// The movie's place on the page in pixels (20, 20; 200 x 160) and the label that starts it.
const QPoint kPlayLabel(450, 150);

// Page 1: the movie's place (the page record's movie height, the status-line record's width and
// place), a label over the right part of the window that plays the movie, and background music
// in the data folder's sound folder, which plays from the first page on.
void writeDisc(PageProject& project) {
    project.page("1", {record({"Form", "Sound lock test", "16777215**qk**255", "0", "0", "6000",
                               "9000", "2400", "", "0", "", "0", "0"}),
                       record({"Label3", "0", "", "0", "0", "0", "0", "3000", "", "300", "300"}),
                       record({"obj2", "1", "Play", "4500", "0", "6000", "4500",
                               "movon***Sepa***Data\\movie.avi", "1", "", "16777215", "1",
                               "0**qk**0", "12**qk**DejaVu Sans**qk**False**qk**0"})});
    project.build();
    project.dataFile("movie.avi", movieWithSound(440, 3000));
    ASSERT_TRUE(QDir().mkpath(project.folder() + "/Data/sound"));
    ASSERT_FALSE(writeToneWav(project.folder() + "/Data/sound/music.wav", 20000).isEmpty());
    ASSERT_TRUE(placeRuntime(project.folder()));
}

class StaleSoundLockWithManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    }
};

} // namespace

TEST(StaleSoundLockUnderWindowManager, RunsTheProgramCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    if (QProcess::execute(kRunner, {kFixture, "true"}) == 77)
        GTEST_SKIP() << "no mount namespace can be made here, so the stale JACK lock cannot be "
                        "set up for the program alone";
    runUnderWindowManager("StaleSoundLockWithManager.*");
}

// Without a JACK server the program leaves out the sinks that open JACK clients. Where one
// answers they are tried and their open waits for good, on the sound check's thread: the players
// then play their pictures without sound.
TEST_F(StaleSoundLockWithManager, ThePagePlaysItsMovieAndEndsOnAltF4) {
    ASSERT_FALSE(desktopTool("xdotool").isEmpty());
    for (const bool jackServer : {false, true}) {
        SCOPED_TRACE(jackServer ? "a JACK server answers" : "no JACK server");
        TempFolder runtimeDir;
        PageProject project;
        writeDisc(project);
        if (HasFatalFailure()) return;

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
        // The program chooses its sound sinks itself, as it does for a user: the silent sinks of
        // the test programs are not passed on.
        environment.remove("GST_PLUGIN_FEATURE_RANK");
        environment.remove("JACK_DEFAULT_SERVER");
        // The server's socket, in the folder JACK_TMPDIR names, for the user the program runs
        // as: this one, or root inside a user namespace of its own. A socket that accepts stands
        // for the server: a JACK client's open waits on the lock before it speaks to a server.
        TempFolder jackFolder;
        std::vector<std::unique_ptr<LocalSocketServer>> servers;
        if (jackServer) {
            environment.insert("JACK_TMPDIR", jackFolder.path());
            for (const uint user : QSet<uint>{uint(::getuid()), 0u}) {
                servers.push_back(std::make_unique<LocalSocketServer>(
                    jackFolder.file(QStringLiteral("jack-%1/default/jack_0").arg(user))));
                ASSERT_TRUE(servers.back()->ok());
            }
        } else {
            environment.remove("JACK_TMPDIR");
        }
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(project.folder());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(kRunner, {kFixture, project.folder() + "/korvane"});
        ASSERT_TRUE(program.waitForStarted(30000));
        const auto stop = [&program] {
            if (program.state() == QProcess::NotRunning) return;
            program.kill();
            program.waitForFinished(10000);
        };

        const QString window =
            waitProgramWindow(program.processId(), "Sound lock test", kEventWaitMs);
        if (window.isEmpty()) {
            stop();
            FAIL() << "the page never showed";
        }

        // The label starts the movie; its pictures change on the screen.
        EXPECT_TRUE(clickIn(window, kPlayLabel));
        EXPECT_TRUE(moviePlays(window)) << "the movie's pictures did not change on the screen";

        // Alt+F4 through the window manager ends the program.
        EXPECT_TRUE(pressAltF4(window));
        const bool ended = program.waitForFinished(kEventWaitMs);
        stop();
        ASSERT_TRUE(ended) << "the program did not end on Alt+F4";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}
