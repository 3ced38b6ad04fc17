#include "ActionFixture.h"
#include "support/MediaFixtures.h"
#include "windows/MediaChooserWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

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

TEST_F(MediaCommandsTest, SeekingAPausedMovieStartsFromWhereItStands) {
    QTemporaryDir dir;
    const QString wav = writeToneWav(dir.filePath("long.wav"), 6000);
    MediaPlayer& movie = window.pageMovie();
    movie.setFileName(wav);
    movie.PlayAMovie();
    ASSERT_TRUE(waitUntil([&] { return !movie.opening(); }, 5000));
    ASSERT_FALSE(movie.openFailed()) << "no GStreamer plug-in for WAV on this machine";
    movie.MovieSeek(3);
    ASSERT_TRUE(waitUntil([&] { return movie.heldPosition() >= 3; }, 3000));
    run("puse");
    const double held = movie.heldPosition();
    run("forw***Sepa***1");
    EXPECT_NEAR(movie.heldPosition(), held + 1, 0.3);
    run("bac***Sepa***2");
    EXPECT_NEAR(movie.heldPosition(), held - 1, 0.3);
    run("bac***Sepa***x"); // no number: no seek
    EXPECT_NEAR(movie.heldPosition(), held - 1, 0.3);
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
