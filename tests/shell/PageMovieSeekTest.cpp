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

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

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
    // Lets the movie play for a while; the position it should have reached from `target`.
    double playFrom(double target) {
        QElapsedTimer waited;
        waited.start();
        waitUntil([] { return false; }, 900);
        return target + waited.elapsed() / 1000.0;
    }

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
        const double expected = playFrom(from + seek.by);
        EXPECT_NEAR(movie().CurrentPosition(), expected, 0.6) << seek.action << " from " << from;
        EXPECT_EQ(movie().state(), MediaPlayer::State::Playing) << seek.action;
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
    const double expected = playFrom(pressed);
    EXPECT_NEAR(movie().CurrentPosition(), expected, 0.8);
    EXPECT_EQ(movie().state(), MediaPlayer::State::Playing);
    EXPECT_EQ(ends(), "0");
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
    int shown() { return RampMovie::secondShown(movie().videoArea()->currentFrame()); }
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

INSTANTIATE_TEST_SUITE_P(, RampMovieSeekTest,
                         ::testing::Values(RampMovie::Kind::MjpegAvi, RampMovie::Kind::H264Mp4),
                         [](const ::testing::TestParamInfo<RampMovie::Kind>& info) {
                             return info.param == RampMovie::Kind::MjpegAvi ? "MjpegAvi"
                                                                            : "H264Mp4";
                         });
