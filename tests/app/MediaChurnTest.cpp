// The program on a disc of four pages that go on to the next by the user's clicks (and by a timer
// of three seconds, should the clicks stop being answered), every page starting media in its
// opening actions: a movie with a sound track, the background music, an audio-only movie.
// However fast the players start and stop, every click is answered within a second while the user
// clicks through the pages, with a sound server of its own and without one; the program never
// ends by itself; and the user's close (Alt+F4, or the desktop's close) ends it within two
// seconds.

#include "DesktopClose.h"
#include "DiscMovie.h"
#include "DiscRuntime.h"
#include "support/MediaEncoder.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/PageProject.h"
#include "support/ui/WindowManagerRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

using namespace korvane::test;

namespace {

const QString kRunner = QStringLiteral(KORVANE_SOUND_SERVER_RUNNER);
const QString kJackRunner = QStringLiteral(KORVANE_JACK_SERVER_RUNNER);
const QString kServerFolder = QStringLiteral(KORVANE_SOUND_SERVER_DIR);
const QString kTitle = QStringLiteral("Media churn");

// Where the clicks go: the label over the lower part of each page, away from the movie; and where
// the page's own colour shows.
const QPoint kClickPoint(300, 330);
const QPoint kPageColourPoint(450, 100);
constexpr int kClickEveryMs = 150;
constexpr int kChurnMs = 8000;
// A page is left once a click made on it is answered: within kClickBoundMs of the first click
// made on it. The pages' timers go on only after kTimerSeconds, so that only an answered click
// leaves a page sooner. The close ends the program within kCloseBoundMs.
constexpr qint64 kClickBoundMs = 1000;
constexpr int kTimerSeconds = 3;
constexpr qint64 kCloseBoundMs = 2000;

// The pages' colours, each page's other than the next one's.
const char* const kPageColours[] = {"255", "65280", "16711680", "65535"};

// Page `number`: its opening actions, a timer that goes on to the next page after kTimerSeconds,
// and a label over its lower part that goes there when clicked.
QStringList page(int number, const QString& opening) {
    const QString jump = "jump***Sepa***P" + QString::number(number % 4 + 1);
    const QString colour = QString::fromLatin1(kPageColours[number - 1]) + "**qk**255";
    return {
        record({"Form", kTitle, colour, "0", "0", "6000", "9000", "2400", "", "0", "", "0", "0"}),
        record({"Label3", "0", "", "0", "0", "0", "0", "3000", opening, "300", "300"}),
        record({"picture3", "1", QString::number(kTimerSeconds), "", "", "", "", jump}),
        record({"obj2", "1", "Next", "0", "3600", "3000", "9000", jump, "1", "", "16777215", "1",
                "0**qk**0", "12**qk**DejaVu Sans**qk**False**qk**0"})};
}

void writeDisc(PageProject& project) {
    project.page("1", page(1, "movon***Sepa***Data\\movie.avi"));
    project.page("2", page(2, "sunPlay"));
    project.page("3", page(3, "movon***Sepa***Data\\tone.mp3"));
    project.page("4", page(4, "movon***Sepa***Data\\movie.avi"));
    project.dataFile("pageslist.pge", "P1*#qk#*xxxx1\r\nP2*#qk#*xxxx2\r\nP3*#qk#*xxxx3\r\n"
                                      "P4*#qk#*xxxx4\r\n");
    project.build();
    project.dataFile("movie.avi", movieWithSound(440, 3000));
    const QString data = project.folder() + "/Data/";
    ASSERT_TRUE(QDir().mkpath(data + "sound"));
    ASSERT_FALSE(writeToneWav(data + "sound/music.wav", 20000).isEmpty());
    ASSERT_TRUE(writeMedia(MediaKind::Mp3, data + "tone.mp3", 3000));
    ASSERT_TRUE(placeRuntime(project.folder()));
}

enum class Close { AltF4, Desktop };

// The sound system beside the program: none (a server address where nothing answers), a
// PulseAudio server, or a JACK server alone, whose clients are opened and closed as the players
// start and stop.
enum class Sound { None, Pulse, Jack };

class MediaChurnWithManager : public ::testing::TestWithParam<Sound> {
  protected:
    void SetUp() override {
        if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    }
    void TearDown() override { stop(); }
    void stop() {
        if (m_program.state() == QProcess::NotRunning) return;
        m_program.kill();
        m_program.waitForFinished(10000);
    }

    // Starts the program on the disc, beside a sound server of its own or with none, and waits
    // for its first page.
    void start(Sound sound) {
        m_project.reset();
        m_project = std::make_unique<PageProject>();
        writeDisc(*m_project);
        if (HasFatalFailure()) return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("GST_PLUGIN_FEATURE_RANK");
        m_program.setWorkingDirectory(m_project->folder());
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString runtime = m_project->folder() + "/korvane";
        if (sound == Sound::Pulse) {
            m_program.setProcessEnvironment(environment);
            m_program.start(kRunner, {kServerFolder, m_folder.file("recording.raw"), runtime});
        } else if (sound == Sound::Jack) {
            m_program.setProcessEnvironment(environment);
            m_program.start(kJackRunner, {m_folder.file("recording.raw"), runtime});
        } else {
            environment.insert("PULSE_SERVER", "unix:" + m_folder.file("none/native"));
            environment.insert("XDG_RUNTIME_DIR", m_folder.path());
            m_program.setProcessEnvironment(environment);
            m_program.start(runtime, {});
        }
        ASSERT_TRUE(m_program.waitForStarted(30000));
        m_window = waitProgramWindow(m_program.processId(), kTitle, kEventWaitMs);
        ASSERT_FALSE(m_window.isEmpty()) << "the page never showed";
    }

    // The colour of the page on the screen now.
    QRgb pageColour() const {
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(m_window.toULongLong(), kPageColourPoint.x(),
                                             kPageColourPoint.y(), 1, 1)
                                .toImage();
        return shot.isNull() ? 0 : shot.pixel(0, 0) & 0xffffffu;
    }

    // Clicks through the pages for `ms`, watching the page's colour on the screen: the longest a
    // page stood there after the first click made on it, and how many changes showed.
    std::pair<qint64, int> churn(int ms) {
        QElapsedTimer clock;
        clock.start();
        QRgb shown = pageColour();
        qint64 firstClick = -1;
        qint64 longest = 0;
        int changes = 0;
        qint64 nextClick = 0;
        while (clock.elapsed() < ms && m_program.state() != QProcess::NotRunning) {
            if (clock.elapsed() >= nextClick) {
                clickIn(m_window, kClickPoint);
                if (firstClick < 0) firstClick = clock.elapsed();
                nextClick = clock.elapsed() + kClickEveryMs;
            }
            const QRgb now = pageColour();
            const qint64 at = clock.elapsed();
            if (firstClick >= 0) longest = std::max(longest, at - firstClick);
            if (now != shown) {
                shown = now;
                firstClick = -1;
                ++changes;
            }
        }
        return {longest, changes};
    }

    // The program is still there: a program that ended by itself (a crash above all) fails the
    // case with how it ended.
    void stillRunning() {
        if (m_program.state() == QProcess::Running) return;
        if (m_program.exitStatus() == QProcess::CrashExit)
            FAIL() << "the program crashed while the pages changed";
        FAIL() << "the program ended by itself with status " << m_program.exitCode();
    }

    TempFolder m_folder;
    std::unique_ptr<PageProject> m_project;
    QProcess m_program;
    QString m_window;
};

} // namespace

TEST(MediaChurnUnderWindowManager, RunsTheProgramCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("*MediaChurnWithManager.*");
}

// The user's close while the pages go on changing and players start ends the program: Alt+F4,
// and the desktop's close.
TEST_P(MediaChurnWithManager, NoPageStandsStillAndACloseEndsTheProgram) {
    ASSERT_FALSE(desktopTool("xdotool").isEmpty());
    for (const Close close : {Close::AltF4, Close::Desktop}) {
        SCOPED_TRACE(close == Close::AltF4 ? "Alt+F4" : "the desktop's close");
        ASSERT_NO_FATAL_FAILURE(start(GetParam()));
        const auto [longest, changes] = churn(kChurnMs);
        ASSERT_NO_FATAL_FAILURE(stillRunning());
        EXPECT_LE(longest, kClickBoundMs)
            << "a page stood on the screen for " << longest << " ms after a click on it";
        EXPECT_GE(changes, kChurnMs / 1000) << "the pages did not change";

        // A click, and the close 0.15 s after it while the pages go on.
        clickIn(m_window, kClickPoint);
        QThread::msleep(kClickEveryMs);
        ASSERT_NO_FATAL_FAILURE(stillRunning());
        QElapsedTimer closing;
        closing.start();
        if (close == Close::AltF4)
            EXPECT_TRUE(pressAltF4(m_window));
        else
            EXPECT_TRUE(closeThroughDesktop(m_window));
        const bool ended = m_program.waitForFinished(kEventWaitMs);
        const qint64 tookMs = closing.elapsed();
        stop();
        ASSERT_TRUE(ended) << "the program did not end on the close";
        EXPECT_LE(tookMs, kCloseBoundMs) << "the close took " << tookMs << " ms";
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, MediaChurnWithManager,
                         ::testing::Values(Sound::None, Sound::Pulse, Sound::Jack),
                         [](const ::testing::TestParamInfo<Sound>& info) {
                             switch (info.param) {
                             case Sound::None:
                                 return "WithoutASoundServer";
                             case Sound::Pulse:
                                 return "WithASoundServer";
                             case Sound::Jack:
                                 return "WithAJackServerAlone";
                             }
                             return "";
                         });
