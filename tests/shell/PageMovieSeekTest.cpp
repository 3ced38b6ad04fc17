#include "shell/MainWindow.h"

#include "ShellInput.h"
#include "ShellProject.h"
#include "controls/media/MediaPlayer.h"
#include "controls/media/PositionSlider.h"
#include "controls/media/VideoArea.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/avi/MjpegAvi.h"
#include "support/ui/RampMovie.h"
#include "windows/MovieWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kSeconds = 20;

// Builds and shows a page whose movie place is 200 pixels wide at (20, 20) (its height comes with
// the window) and whose movie-end script counts its ends in the variable "ends".
void showMoviePage(PageProject& project, MainWindow& window) {
    project.page("1",
                 {record({"Label3", "0", "", "0", "0", "0", "0", "3000", "", "300", "300", "0",
                          "8421504", "0**qk**9"}),
                  record({"Form", "Movie", "16777215**qk**255", "0", "0", "3000", "4500", "1200",
                          "", "0", "ver***Sepa***ends***Sepa***=++##qk##", "0", "0"})});
    project.dataFile("Variable.ver", "ends#ver#0\r\n");
    project.build();
    window.Load();
    window.show();
}

// A page with a movie of 20 seconds whose end script counts its ends.
class PageMovieSeekTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(project.folder() + "/Data"));
        ASSERT_FALSE(writeSolidMovie(project.folder() + "/Data/movie.avi", kSeconds * 5, 5,
                                     QSize(32, 24), QColor(30, 30, 200))
                         .isEmpty());
        showMoviePage(project, window);
        ASSERT_TRUE(window.lastBuildSucceeded());
        run("movon***Sepa***Data\\movie.avi");
        ASSERT_TRUE(waitUntil([&] { return movie().CurrentPosition() > 0.3; }, 5000))
            << "no GStreamer plug-in for AVI or JPEG on this machine";
    }
    void run(const QString& action) {
        QString text = action;
        window.runAction(text);
    }
    MediaPlayer& movie() { return window.pageMovie(); }
    QString ends() const { return window.resolveWholeReference("{var}ends"); }
    // Holds that the movie plays on from `target`: it is seen playing half a second past it, and
    // no position read on the way lies before it (a seek that landed short) or beyond where the
    // time waited could have taken it (a seek that landed further on).
    ::testing::AssertionResult playsOnFrom(double target) {
        QElapsedTimer waited;
        waited.start();
        double lowest = movie().heldPosition();
        double highest = lowest;
        const bool reached = waitUntil(
            [&] {
                const double position = movie().CurrentPosition();
                lowest = std::min(lowest, position);
                highest = std::max(highest, position);
                return movie().state() != MediaPlayer::State::Playing || position >= target + 0.5;
            },
            30000);
        const double atMost = target + double(waited.elapsed()) / 1000.0 + kSlack;
        if (!reached || movie().state() != MediaPlayer::State::Playing)
            return ::testing::AssertionFailure() << "the movie did not play on from " << target
                                                 << ": it stands at " << movie().CurrentPosition();
        if (lowest < target - kSlack || highest > atMost)
            return ::testing::AssertionFailure()
                   << "the positions read lay between " << lowest << " and " << highest
                   << ", where they should lie between " << target - kSlack << " and " << atMost;
        return ::testing::AssertionSuccess();
    }
    static constexpr double kSlack = 0.6;

    RecordingServices services;
    ScopedServices installed{services};
    PageProject project;
    MainWindow window;
};

} // namespace

// Seek actions land where they ask, from the position the movie has reached, and the movie
// plays on from there; its end script waits for its real end.
TEST_F(PageMovieSeekTest, SeekActionsLandWhereTheyAskAndTheMoviePlaysOn) {
    const struct {
        const char* action;
        double by;
    } seeks[] = {{"forw***Sepa***5", 5}, {"bac***Sepa***5", -5}, {"forw***Sepa***5", 5},
                 {"forw***Sepa***5", 5}, {"bac***Sepa***5", -5}, {"bac***Sepa***5", -5}};
    for (const auto& seek : seeks) {
        const double from = movie().heldPosition();
        run(seek.action);
        EXPECT_TRUE(playsOnFrom(from + seek.by)) << seek.action << " from " << from;
        EXPECT_EQ(ends(), "0") << "the end script ran after " << seek.action;
    }
}

// A press on the slider after a seek action moves the movie to the pressed place.
TEST_F(PageMovieSeekTest, APressOnTheSliderAfterASeekGoesToThePressedPlace) {
    run("forw***Sepa***5");
    ASSERT_TRUE(waitUntil([&] { return window.movieSlider().Max() == kSeconds; }, 3000));
    PositionSlider& slider = window.movieSlider();
    clickAt(slider, QPointF(slider.width() / 2.0, slider.height() / 2.0));
    const double pressed = slider.Value();
    EXPECT_NEAR(pressed, kSeconds / 2.0, 1.5);
    EXPECT_TRUE(playsOnFrom(pressed));
    EXPECT_EQ(ends(), "0");
}

// The movie's end is reported on the state tick after the media reaches it. A seek made in
// between, as a user pressing back just as the movie ends, plays on from the place sought: the
// end script waits for the movie's real end and runs once.
TEST_F(PageMovieSeekTest, ASeekJustAfterTheEndPlaysOnAndOnlyTheRealEndRunsTheEndScript) {
    // The tick may come before the end is seen here; then the movie is played again.
    bool caught = false;
    for (int attempt = 0; attempt < 8 && !caught; ++attempt) {
        if (attempt > 0) {
            run("movon***Sepa***Data\\movie.avi");
            ASSERT_TRUE(waitUntil([&] { return movie().CurrentPosition() > 0.3; }, 30000));
        }
        run("forw***Sepa***" + QString::number(kSeconds - movie().CurrentPosition() - 0.4));
        ASSERT_TRUE(waitUntil(
            [&] { return movie().endReached() || movie().state() != MediaPlayer::State::Playing; },
            30000));
        caught = movie().endReached();
    }
    ASSERT_TRUE(caught) << "the end was reported before a seek could follow it";
    const int endsBefore = ends().toInt();
    run("bac***Sepa***5");
    EXPECT_TRUE(playsOnFrom(kSeconds - 5));
    EXPECT_EQ(ends().toInt(), endsBefore) << "the end script ran for the end the seek left";
    EXPECT_TRUE(movie().isVisibleTo(&window));
    EXPECT_TRUE(waitUntil([&] { return ends().toInt() == endsBefore + 1; }, 30000))
        << "the real end did not run the end script";
    EXPECT_FALSE(movie().isVisibleTo(&window));
    EXPECT_FALSE(movie().endReached()) << "the end still waits for its report after it was made";
}

namespace {

// A page that plays the ramp movie, made at test time by GStreamer's own encoders, whose end
// script counts its ends; each second of the movie shows its number as its grey level.
class RampMovieSeekTest : public ::testing::TestWithParam<RampMovie::Kind> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(project.folder() + "/Data"));
        const QString path = RampMovie::write(GetParam(), project.folder() + "/Data");
        ASSERT_FALSE(path.isEmpty()) << "gst-launch-1.0 could not make the ramp movie";
        file = "Data\\" + QFileInfo(path).fileName();
        showMoviePage(project, window);
        ASSERT_TRUE(window.lastBuildSucceeded());
    }
    void run(const QString& action) {
        QString text = action;
        window.runAction(text);
    }
    MediaPlayer& movie() { return window.pageMovie(); }
    int shown() { return shownBy(movie()); }
    static int shownBy(MediaPlayer& player) {
        return RampMovie::secondShown(player.videoArea()->currentFrame());
    }
    QString ends() const { return window.resolveWholeReference("{var}ends"); }
    // Plays until the movie has reached `seconds`.
    bool playTo(double seconds) {
        return waitUntil([&] { return movie().CurrentPosition() >= seconds; }, 30000);
    }

    RecordingServices services;
    ScopedServices installed{services};
    PageProject project;
    MainWindow window;
    QString file;
};

} // namespace

// Forward and back, as a user presses the buttons while the movie plays: each seek lands where
// it asks, from the position the movie has reached, the picture shows the second sought and
// moves on from there, and the end script waits for the movie's real end.
TEST_P(RampMovieSeekTest, EverySeekShowsTheSecondItAsksForAndOnlyTheRealEndRunsTheEndScript) {
    run("movon***Sepa***" + file);
    ASSERT_TRUE(playTo(2.5)) << "the movie did not play (GStreamer plug-ins missing?)";
    const struct {
        const char* action;
        double by;
        double playTo; // how far the movie plays before the next seek
    } seeks[] = {
        {"forw***Sepa***5", 5, 10}, {"bac***Sepa***5", -5, 7.5}, {"bac***Sepa***5", -5, 5}};
    for (const auto& seek : seeks) {
        SCOPED_TRACE(seek.action);
        const double from = movie().CurrentPosition();
        const double target = from + seek.by;
        run(seek.action);
        // The position read back at once is the one asked for.
        EXPECT_NEAR(movie().heldPosition(), target, 0.3) << "from " << from;
        // The first second the picture shows after the seek, and the one it shows a moment on.
        const int expected = int(std::floor(target));
        EXPECT_TRUE(waitUntil([&] { return std::abs(shown() - expected) <= 1; }, 10000))
            << "from " << from << " to " << target << " the picture shows second " << shown();
        EXPECT_NEAR(movie().CurrentPosition(), target, 1.5);
        EXPECT_EQ(movie().state(), MediaPlayer::State::Playing);
        EXPECT_EQ(ends(), "0") << "the end script ran";
        ASSERT_TRUE(playTo(seek.playTo)) << "the movie stopped moving after the seek";
        const int later = shown();
        EXPECT_GE(later, int(std::floor(seek.playTo)) - 1) << "the picture froze at " << later;
        EXPECT_EQ(ends(), "0") << "the end script ran";
    }
    // The real end runs the end script once.
    const double length = movie().FileLength();
    ASSERT_GT(length, 15);
    run("forw***Sepa***" + QString::number(length - movie().CurrentPosition() - 1.5));
    EXPECT_TRUE(waitUntil([&] { return ends() == "1"; }, 20000)) << "the end script did not run";
    EXPECT_FALSE(movie().isVisibleTo(&window));
}

// The page's slider, and then the seek bar of the movie window that took the movie over, pressed
// back and forth while the movie plays: each press shows the second pressed, the movie plays on
// from there, and no end script runs.
TEST_P(RampMovieSeekTest, SeekBarsPressedBackAndForthShowTheSecondPressed) {
    const auto pressBackAndForth = [](MediaPlayer& player, PositionSlider& bar) {
        ASSERT_TRUE(
            waitUntil([&] { return bar.Max() >= 18 && player.CurrentPosition() >= 6; }, 30000))
            << "the movie did not play (GStreamer plug-ins missing?)";
        for (const int second : {2, 12, 5}) {
            SCOPED_TRACE(second);
            // A press on the rail puts the thumb's centre, and so the value, where it is pressed.
            clickAt(bar, QPointF(double(bar.travel()) * second / bar.Max() +
                                     bar.thumbSize().width() / 2.0,
                                 bar.height() / 2.0));
            EXPECT_EQ(bar.Value(), second);
            EXPECT_TRUE(waitUntil([&] { return std::abs(shownBy(player) - second) <= 1; }, 10000))
                << "the picture shows second " << shownBy(player);
            EXPECT_TRUE(waitUntil(
                [&] {
                    return player.state() != MediaPlayer::State::Playing ||
                           (player.CurrentPosition() >= second + 1.5 &&
                            shownBy(player) >= second + 1);
                },
                30000));
            EXPECT_EQ(player.state(), MediaPlayer::State::Playing)
                << "the movie stopped at " << shownBy(player);
        }
    };
    run("movon***Sepa***" + file);
    pressBackAndForth(movie(), window.movieSlider());
    if (HasFatalFailure()) return;
    EXPECT_EQ(ends(), "0") << "the end script ran";

    run("max");
    ASSERT_TRUE(MovieWindow::isLoaded());
    MovieWindow& movieWindow = MovieWindow::instance();
    pressBackAndForth(movieWindow.player(), movieWindow.seekBar());
    MovieWindow::unloadIfLoaded();
    EXPECT_EQ(ends(), "0") << "the end script ran";
}

INSTANTIATE_TEST_SUITE_P(, RampMovieSeekTest,
                         ::testing::Values(RampMovie::Kind::MjpegAvi, RampMovie::Kind::H264Mp4),
                         [](const ::testing::TestParamInfo<RampMovie::Kind>& info) {
                             return info.param == RampMovie::Kind::MjpegAvi ? "MjpegAvi"
                                                                            : "H264Mp4";
                         });
