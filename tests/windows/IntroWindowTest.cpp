#include "windows/IntroWindow.h"
#include "controls/media/MediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "core/PathResolver.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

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
        [](IntroWindow& w) { w.skipButton().click(); },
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

TEST_F(IntroWindowTest, SkipButtonTurnsBlackUnderThePointer) {
    QPushButton& skip = IntroWindow::instance().skipButton();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&skip, &enter);
    EXPECT_TRUE(skip.styleSheet().contains("color: black"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&skip, &leave);
    EXPECT_TRUE(skip.styleSheet().contains("color: white"));
}

} // namespace
} // namespace korvane
