#include "RecordingMainWindow.h"
#include "ShellProject.h"
#include "controls/media/MediaPlayer.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/avi/MjpegAvi.h"
#include "windows/IntroWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A first page that names an intro movie of the data folder.
QString formWithIntro(const QString& intro) {
    return record({"Form", "Intro", "16777215**qk**255", "0", "0", "3000", "4500", "", "", "0", "",
                   intro, "0"});
}

// A project whose first page has an intro movie, music in the sound folder and one label.
class IntroMoviePageTest : public ::testing::Test {
  protected:
    IntroMoviePageTest() : installed(services) {}
    void SetUp() override {
        QDir(project.folder()).mkpath("Data/sound");
        writeToneWav(project.folder() + "/Data/sound/a.wav", 3000);
        writeToneWav(project.folder() + "/Data/sound/b.wav", 3000);
    }
    void TearDown() override {
        IntroWindow::unloadIfLoaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void open(const QString& intro) {
        project.page("1", {formWithIntro(intro), labelRecord(1, "")});
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
    }
    QString musicFile() { return QFileInfo(window.backgroundMusic().FileName()).fileName(); }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    RecordingMainWindow window;
};

TEST_F(IntroMoviePageTest, TheIntroPlaysOverTheHiddenPageThenPageOneShowsWithItsMusic) {
    ASSERT_FALSE(
        writeMjpegAvi(project.folder() + "/Data/intro.avi", 6, 10, QSize(64, 48)).isEmpty());
    open("intro.avi");
    ASSERT_NE(window.labels(1), nullptr); // the page is built behind the movie
    ASSERT_TRUE(IntroWindow::isLoaded());
    IntroWindow& intro = IntroWindow::instance();
    EXPECT_TRUE(intro.isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Left(), -900000);
    EXPECT_NE(window.backgroundMusic().state(), MediaPlayer::State::Playing);

    ASSERT_TRUE(waitUntil([&] { return !intro.player().opening(); }));
    ASSERT_FALSE(intro.player().openFailed()) << "no GStreamer plug-in for AVI on this machine";
    EXPECT_TRUE(waitUntil([&] { return intro.player().state() == MediaPlayer::State::Playing; }));
    EXPECT_NE(window.backgroundMusic().state(), MediaPlayer::State::Playing);

    // The movie's end closes the intro; page 1 is back where it was, with the music from its
    // first file.
    ASSERT_TRUE(waitUntil([] { return !IntroWindow::isLoaded(); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_GT(window.Left(), -900000);
    EXPECT_EQ(musicFile(), "a.wav");
    EXPECT_TRUE(
        waitUntil([&] { return window.backgroundMusic().state() == MediaPlayer::State::Playing; }));
    EXPECT_EQ(window.labels(1)->Caption(), "Label 1");
}

// A missing file, and a file that is no movie (its open fails while it loads).
class IntroThatCannotOpen : public IntroMoviePageTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(IntroThatCannotOpen, GoesStraightToPageOne) {
    project.dataFile("broken.avi", "RIFF not a movie");
    open(GetParam());
    EXPECT_TRUE(waitUntil([] { return !IntroWindow::isLoaded(); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_GT(window.Left(), -900000);
    ASSERT_NE(window.labels(1), nullptr);
    EXPECT_EQ(musicFile(), "a.wav");
}

INSTANTIATE_TEST_SUITE_P(Intros, IntroThatCannotOpen,
                         ::testing::Values("missing.avi", "broken.avi"), [](const auto& info) {
                             return std::string(info.index == 0 ? "Missing" : "NotAMovie");
                         });

} // namespace
