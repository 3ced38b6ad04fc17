#include "windows/IntroWindow.h"
#include "controls/buttons/WindowButton.h"
#include "controls/media/MediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "core/PathResolver.h"
#include "support/MediaFixtures.h"
#include "support/avi/MjpegAvi.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The main window's side of an intro: what was restored, in order.
class IntroWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousFolder = PathResolver::applicationFolder();
        PathResolver::setApplicationFolder(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkpath("Data"));
        test::writeToneWav(dir.filePath("Data/intro.wav"), 600);
        fresh();
    }
    // The window, with this test's host (a closed window comes back new).
    IntroWindow& fresh() {
        IntroWindowHost host;
        host.stopBackgroundMusic = [this] { ++musicStops; };
        host.restartBackgroundMusic = [this] { steps << "music"; };
        host.setMainLeft = [this](float left) { steps << QString("left %1").arg(left); };
        host.setMainOpacity = [this](int o) { steps << QString("opacity %1").arg(o); };
        host.showMain = [this] { steps << "show"; };
        IntroWindow::instance().setHost(host);
        IntroWindow::instance().setMainLeft(1200);
        return IntroWindow::instance();
    }
    void TearDown() override {
        IntroWindow::unloadIfLoaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PathResolver::setApplicationFolder(previousFolder);
    }
    QTemporaryDir dir;
    QString previousFolder;
    QStringList steps;
    int musicStops = 0;
};

const QStringList kEnd = {"left 1200", "show", "music", "opacity 255"};
const QStringList kSkip = {"left 1200", "opacity 255", "show", "music"};

TEST_F(IntroWindowTest, TheMovieEndRestoresTheMainWindowAndRestartsTheMusic) {
    IntroWindow& intro = IntroWindow::instance();
    intro.show();
    intro.setMovieName("intro.wav");
    ASSERT_TRUE(test::waitUntil([&] { return !intro.player().opening(); }, 5000));
    ASSERT_FALSE(intro.player().openFailed()) << "no GStreamer plug-in for WAV on this machine";
    intro.onWatchTimer();
    EXPECT_TRUE(steps.isEmpty()) << "a movie that opened keeps playing";
    ASSERT_TRUE(test::waitUntil([&] { return !steps.isEmpty(); }, 8000));
    EXPECT_EQ(steps, kEnd);
    EXPECT_GT(musicStops, 0);
}

TEST_F(IntroWindowTest, SkipsAllRestoreTheSameWay) {
    const std::function<void(IntroWindow&)> skips[] = {
        [](IntroWindow& w) {
            WindowButton& skip = w.skipButton();
            skip.mouseDownAt(1, 0, 5, 5);
            skip.mouseUpAt(1, 0, 5, 5);
            skip.clickNotification();
        },
        [](IntroWindow& w) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &dbl);
        },
        [](IntroWindow& w) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w.player().videoArea(), &dbl);
        }};
    for (const auto& skip : skips) {
        steps.clear();
        IntroWindow& intro = fresh();
        intro.show();
        intro.setMovieName("intro.wav");
        skip(intro);
        EXPECT_EQ(steps, kSkip);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(IntroWindow::isLoaded());
    }
}

TEST_F(IntroWindowTest, AMissingOrEmptyMovieRestoresAtOnce) {
    const char* names[] = {"none.avi", "", "0"};
    for (const char* name : names) {
        steps.clear();
        IntroWindow& intro = fresh();
        intro.setMovieName(name);
        EXPECT_EQ(steps, kEnd) << name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The caption's share of light pixels: the white letters on the dark face.
int lightPixels(const QImage& face) {
    int n = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            n += qGray(face.pixel(x, y)) > 200 ? 1 : 0;
    return n;
}

// Under the pointer the caption's resting colour turns black and back to white when the pointer
// leaves; the caption stays readable all the while, since the face under the pointer shows it in
// the hover colour.
TEST_F(IntroWindowTest, TheSkipCaptionStaysReadableUnderThePointer) {
    IntroWindow::instance().show();
    WindowButton& skip = IntroWindow::instance().skipButton();
    EXPECT_EQ(skip.ButtonType(), 3);
    EXPECT_EQ(skip.Caption(), "S K I P");
    bool over = false;
    skip.setPointerTest([&] { return over; });
    const int resting = lightPixels(skip.face());
    EXPECT_GT(resting, 20) << "white letters on the black face";

    over = true;
    skip.mouseMoveAt(0, 0, 5, 5);
    ASSERT_TRUE(skip.isOver());
    EXPECT_EQ(skip.ForeColor(), 0);
    EXPECT_GT(lightPixels(skip.face()), 20) << "the caption must not vanish under the pointer";

    over = false;
    skip.onOverTimer();
    EXPECT_EQ(skip.ForeColor(), 0xFFFFFF);
    EXPECT_EQ(lightPixels(skip.face()), resting);
}

// The cases that look at the screen run under a window manager, on a display of their own.
class IntroWindowWithManager : public IntroWindowTest {
  protected:
    void SetUp() override {
        if (!test::underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
        IntroWindowTest::SetUp();
    }
};

TEST(IntroWindowUnderWindowManager, RunsTheWindowManagerCases) {
    if (test::underWindowManager()) GTEST_SKIP() << "already under the window manager";
    test::runUnderWindowManager("IntroWindowWithManager.*");
}

bool greenish(QColor c) {
    return c.green() > 150 && c.red() < 90 && c.blue() < 90;
}

// The movie is seen on the screen while it plays: the middle of the stage shows its pictures,
// and the skip button its white caption.
TEST_F(IntroWindowWithManager, TheMovieIsSeenOnTheScreenWhileItPlays) {
    // Long enough to be still playing when a loaded machine has drawn its first pictures.
    ASSERT_FALSE(test::writeSolidMovie(dir.filePath("Data/intro.avi"), 150, 5, QSize(160, 120),
                                       QColor(20, 210, 20))
                     .isEmpty());

    IntroWindow& intro = IntroWindow::instance();
    intro.setMovieName("intro.avi");
    intro.showFullScreen();
    ASSERT_TRUE(test::waitExposed(intro));
    ASSERT_TRUE(test::waitUntil(
        [&] { return intro.player().videoArea()->currentFrame().isValid(); }, test::kDisplayWaitMs))
        << "no GStreamer plug-in for AVI or JPEG on this machine";

    // What the screen shows: the middle of the stage, and the light pixels of the skip button's
    // white caption. Both reach the screen a moment after the first picture is decoded.
    QColor middle;
    int light = 0;
    const auto seen = [&] {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRect stage = intro.geometry();
        middle = shot.pixelColor(stage.center());
        const QRect skip(intro.skipButton().mapTo(&intro, QPoint(0, 0)) + stage.topLeft(),
                         intro.skipButton().size());
        light = 0;
        for (int y = skip.top(); y <= skip.bottom(); ++y)
            for (int x = skip.left(); x <= skip.right(); ++x)
                light += qGray(shot.pixel(x, y)) > 200 ? 1 : 0;
        return greenish(middle) && light > 20;
    };
    test::waitUntil(seen, test::kDisplayWaitMs);
    ASSERT_TRUE(steps.isEmpty()) << "the movie still plays";
    EXPECT_TRUE(greenish(middle)) << "the middle of the stage shows "
                                  << middle.name().toStdString();
    EXPECT_GT(light, 20) << "the skip button's caption is seen";
}

} // namespace
} // namespace korvane
