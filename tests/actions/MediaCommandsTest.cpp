#include "ActionFixture.h"
#include "support/MediaFixtures.h"
#include "windows/MediaChooserWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {

class MediaCommandsTest : public ActionFixture {};

} // namespace

TEST_F(MediaCommandsTest, IncAndDecRoundTheVolumeAndKeepItWhenTheNumberIsBad) {
    // One run from volume 0: each action and the volume after it.
    struct Step {
        const char* action;
        int32_t volume;
    };
    const Step steps[] = {
        {"inc***Sepa***2.5", 2},      {"dec***Sepa***2", 0},
        {"inc***Sepa***3.5", 4},      {"dec***Sepa***4", 0},
        {"dec***Sepa***500", -500},   {"dec***Sepa***500", -1000},
        {"inc***Sepa***abc", -1000},  {"inc", -1000},
        {"dec***Sepa***1e12", -1000},
    };
    for (const Step& step : steps) {
        run(step.action);
        EXPECT_EQ(window.movieVolume, step.volume) << step.action;
    }
}

// "forw" and "bac" seek from the position the player reports: the live one while the movie runs,
// 0 while it is paused or stopped, so there the seek counts from the start. "play" then goes on
// from where the seek put the movie.
TEST_F(MediaCommandsTest, SeekActionsCountFromTheLivePositionAndFromTheStartWhenNotRunning) {
    enum class Before { Playing, Paused, PausedThenStopped, Stopped };
    const struct {
        const char* name;
        Before before;
        const char* action;
        double by; // NaN: no seek takes place
    } rows[] = {
        {"playing, forw 1", Before::Playing, "forw***Sepa***1", 1},
        {"playing, bac 2", Before::Playing, "bac***Sepa***2", -2},
        {"paused, forw 3", Before::Paused, "forw***Sepa***3", 3},
        {"paused, bac without a number", Before::Paused, "bac***Sepa***x", std::nan("")},
        {"paused then stopped, forw 2", Before::PausedThenStopped, "forw***Sepa***2", 2},
        {"stopped, forw 2", Before::Stopped, "forw***Sepa***2", 2},
    };
    QTemporaryDir dir;
    const QString wav = writeToneWav(dir.filePath("long.wav"), 8000);
    MediaPlayer& movie = window.pageMovie();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        movie.setFileName(wav);
        movie.PlayAMovie();
        ASSERT_TRUE(waitUntil([&] { return !movie.opening(); }));
        ASSERT_FALSE(movie.openFailed()) << "no GStreamer plug-in for WAV on this machine";
        movie.MovieSeek(2);
        ASSERT_TRUE(waitUntil([&] { return movie.CurrentPosition() > 2.1; }));
        if (row.before == Before::Paused || row.before == Before::PausedThenStopped) run("puse");
        if (row.before == Before::PausedThenStopped || row.before == Before::Stopped) run("stop");
        const bool running = row.before == Before::Playing;
        EXPECT_EQ(movie.VideoRun(), running);
        // Where the movie stands whether it runs or not; a stop while it runs rewinds it.
        const double stands = movie.heldPosition();
        const double from = running ? stands : 0.0;
        const double expected = std::isnan(row.by) ? stands : from + row.by;
        run(row.action);
        if (!running) run("play");
        // The position asked for stands until the pipeline has carried the seek out.
        EXPECT_NEAR(movie.CurrentPosition(), expected, 0.05) << "it stood at " << stands;
        // And the movie plays on from there.
        QElapsedTimer played;
        played.start();
        ASSERT_TRUE(waitUntil([&] { return movie.CurrentPosition() > expected + 0.3; }));
        EXPECT_LT(movie.CurrentPosition(), expected + 0.5 + played.elapsed() / 1000.0);
    }
}

TEST_F(MediaCommandsTest, OpmedfOpensTheMediaChooserAndOtherSpellingsDoNot) {
    ASSERT_FALSE(MediaChooserWindow::isLoaded());
    for (const char* other : {"Opmedf", "opmedf ", "OPMEDF"}) {
        run(other);
        EXPECT_FALSE(MediaChooserWindow::isLoaded()) << other;
    }
    run("opmedf***Sepa***anything");
    ASSERT_TRUE(MediaChooserWindow::isLoaded());
    EXPECT_TRUE(MediaChooserWindow::instance().isVisible());
    MediaChooserWindow::unloadIfLoaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
