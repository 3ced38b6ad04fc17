/*
 * Follows a movie from the page's player into the separate movie window and back again on closing.
 * A generated tone stands in for the movie, so positions and lengths come from real playback, and
 * the tests poll for them instead of reading them at once. Whether closing restarts the page movie
 * depends on three things tried here: the window holding it, the page movie being visible, and the
 * movie not having ended.
 */
#include "windows/MovieWindow.h"
#include "controls/media/MediaPlayer.h"
#include "controls/media/PositionSlider.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class MovieWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The length matters: the seek bar is expected to run to 3, and one test seeks beyond 2.0
        // seconds.
        wav = test::writeToneWav(dir.filePath("movie.wav"), 3000);
        pageMovie.resize(100, 80);
        pageMovie.show();
    }
    void TearDown() override {
        MovieWindow::unloadIfLoaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Starts the page movie and waits until it is loaded and past the given second.
    void startPageMovie(double past) {
        pageMovie.setFileName(wav);
        pageMovie.PlayAMovie();
        // Opening goes on after PlayAMovie returns, so its result is read only once it is over.
        ASSERT_TRUE(test::waitUntil([&] { return !pageMovie.opening(); }));
        ASSERT_FALSE(pageMovie.openFailed()) << "no GStreamer plug-in for WAV on this machine";
        ASSERT_TRUE(test::waitUntil([&] { return pageMovie.heldPosition() > past; }));
    }
    MovieWindow& window() { return MovieWindow::instance(); }

    QTemporaryDir dir;
    QString wav;
    MediaPlayer pageMovie;
};

TEST_F(MovieWindowTest, TakesAPausedPageMovieOverAtItsPositionAndHandsItBack) {
    startPageMovie(0.6);
    pageMovie.PauseAMovie();
    const double paused = pageMovie.heldPosition();

    window().takeOverPageMovie(pageMovie);
    EXPECT_TRUE(window().holdsPageMovie());
    EXPECT_EQ(window().player().FileName(), wav);
    // The window's player needs time to reach the position. With a pause at 0.7 the wait ends
    // above 0.6, and the next check accepts 0.4 to 1.0.
    EXPECT_TRUE(test::waitUntil([&] { return window().player().heldPosition() > paused - 0.1; }));
    EXPECT_NEAR(window().player().heldPosition(), paused, 0.3);
    EXPECT_TRUE(window().isVisible());

    // The layout on progress: movie over the client area, seek bar along its bottom edge to
    // the right of the close button.
    window().resize(400, 300);
    // Called directly, so the layout can be checked without waiting for playback to trigger it.
    // QRect counts its bottom edge inclusively, so a height of 300 ends at 299.
    window().layoutOnProgress();
    EXPECT_EQ(window().player().geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(window().seekBar().geometry().bottom(), 299);
    EXPECT_EQ(window().seekBar().x(), window().closeButton().width());
    EXPECT_EQ(window().closeButton().geometry().bottom(), 299);
    ASSERT_TRUE(test::waitUntil([&] { return window().player().FileLength() > 0; }));
    // The length may not have been known at the first layout, so the bar's range is checked after
    // a second one.
    window().layoutOnProgress();
    EXPECT_EQ(window().seekBar().Max(), 3);

    // Paused in the window: closing resumes the page movie at the window's paused position.
    ASSERT_TRUE(test::waitUntil([&] { return window().player().heldPosition() > paused + 0.3; }));
    window().player().PauseAMovie();
    const double there = window().player().heldPosition();
    window().closeButton().click();
    // isLoaded() comes first, so instance() is asked only about a window that exists.
    EXPECT_FALSE(MovieWindow::isLoaded() && MovieWindow::instance().isVisible());
    EXPECT_TRUE(test::waitUntil([&] { return pageMovie.heldPosition() > there - 0.1; }));
    EXPECT_TRUE(pageMovie.VideoRun());
    EXPECT_NEAR(pageMovie.heldPosition(), there, 0.3);
}

TEST_F(MovieWindowTest, ClosingAfterAPageChangeOrAPlainFileLeavesThePageMovie) {
    startPageMovie(0.1);
    window().takeOverPageMovie(pageMovie);
    // A hidden page movie stands for the page change: closing must not start it again.
    pageMovie.hide();
    window().close();
    EXPECT_FALSE(pageMovie.VideoRun());

    // Carries out any deletion the close put off, so that it cannot fall into the second half. The
    // page movie is shown again, which leaves the plain file as the reason it stays stopped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pageMovie.show();
    window().playFile(wav);
    EXPECT_FALSE(window().holdsPageMovie());
    window().close();
    EXPECT_FALSE(pageMovie.VideoRun());
}

TEST_F(MovieWindowTest, AMovieThatEndedInTheWindowIsNotStartedAgainOnThePage) {
    const QString shortWav = test::writeToneWav(dir.filePath("short.wav"), 400);
    pageMovie.setFileName(shortWav);
    pageMovie.PlayAMovie();
    window().takeOverPageMovie(pageMovie);
    ASSERT_TRUE(test::waitUntil(
        [&] { return window().player().state() == MediaPlayer::State::Finished; }, 8000));
    // The last layout after the end shows the seek bar at 0.
    EXPECT_EQ(window().seekBar().Value(), 0);
    // The page movie is visible and held here, so only the ended state keeps it from resuming.
    window().close();
    EXPECT_FALSE(pageMovie.VideoRun());
}

// With no file set, the window still opens and holds the page movie, but its player has nothing to
// run.
TEST_F(MovieWindowTest, TakingOverAnEmptyPageMovieOpensAnEmptyWindow) {
    window().takeOverPageMovie(pageMovie);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(window().holdsPageMovie());
    EXPECT_EQ(window().player().FileName(), "");
    EXPECT_FALSE(window().player().VideoRun());
}

TEST_F(MovieWindowTest, SeekBarEventsSeekTheMovie) {
    window().playFile(wav);
    ASSERT_TRUE(test::waitUntil([&] { return window().player().FileLength() > 0; }));
    window().resize(400, 300);
    // The bar needs its size and range before the press. Two pixels short of its right edge then
    // gives the last value, 3.
    window().layoutOnProgress();
    PositionSlider& bar = window().seekBar();
    bar.press(1, 0, bar.width() - 2, 5);
    bar.release(1, 0, bar.width() - 2, 5);
    EXPECT_EQ(bar.Value(), 3);
    EXPECT_TRUE(test::waitUntil([&] { return window().player().heldPosition() > 2.0; }, 3000));
}

} // namespace
} // namespace korvane
