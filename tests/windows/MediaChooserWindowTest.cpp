/*
 * Runs the file chooser against a temporary folder and checks the listing, the path joining and
 * what a pick does to the rest of the program. The chooser reaches the page only through the host
 * hooks that SetUp installs, so a counter, a real player and a fixed rectangle are enough to
 * observe a pick. The window is one shared instance, so every test must end with it unloaded.
 */
#include "windows/MediaChooserWindow.h"
#include "controls/media/MediaPlayer.h"
#include "support/MediaFixtures.h"
#include "toolkit/FileListBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class MediaChooserWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("clips");
        test::writeToneWav(dir.filePath("song.wav"), 300);
        test::writeToneWav(dir.filePath("clips/clip.wav"), 300);
        // Opening for writing creates each file empty. film.avi is still expected in the listing,
        // and notes.txt in none.
        QFile(dir.filePath("film.avi")).open(QIODevice::WriteOnly);
        QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
        MediaChooserHost host;
        // The hooks point into the fixture, so the chooser has to be unloaded in TearDown, before
        // the fixture goes.
        host.stopBackgroundMusic = [this] { ++musicStops; };
        host.pageMovie = [this] { return &pageMovie; };
        host.movieArea = [] { return QRectF(150, 300, 1500, 900); };
        chooser().setHost(host);
    }
    void TearDown() override {
        MediaChooserWindow::unloadIfLoaded();
        // Deferred deletes wait for an event loop, which no test here runs, so they are sent by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    MediaChooserWindow& chooser() { return MediaChooserWindow::instance(); }
    QStringList files() {
        QStringList names;
        for (int i = 0; i < chooser().fileList().ListCount(); ++i) {
            names << chooser().fileList().List(i).value_or("?");
        }
        return names;
    }
    QTemporaryDir dir;
    MediaPlayer pageMovie;
    int musicStops = 0;
};

TEST_F(MediaChooserWindowTest, FiltersKeepTheFolderAndSubfoldersOpen) {
    ASSERT_TRUE(chooser().setFolder(dir.path()));
    EXPECT_EQ(files(), QStringList({"film.avi", "song.wav"}));
    chooser().filterButton(0).click();
    EXPECT_EQ(files(), QStringList({"song.wav"}));
    chooser().filterButton(1).click();
    EXPECT_EQ(files(), QStringList({"film.avi"}));
    EXPECT_EQ(QDir(chooser().folder()), QDir(dir.path()));
    // Button 1 hid song.wav, so another filter has to be chosen before clip.wav can be listed
    // below.
    chooser().filterButton(2).click();

    const auto found = chooser().folderList().findItems("clips", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    emit chooser().folderList().itemDoubleClicked(found.first());
    EXPECT_EQ(QDir(chooser().folder()), QDir(dir.filePath("clips")));
    EXPECT_EQ(files(), QStringList({"clip.wav"}));
    // A folder that cannot be opened is refused, and the chooser stays where it was.
    EXPECT_FALSE(chooser().setFolder(dir.filePath("missing")));
    EXPECT_EQ(QDir(chooser().folder()), QDir(dir.filePath("clips")));
}

TEST_F(MediaChooserWindowTest, PickedPathsJoinWithOneSeparator) {
    // The root already ends in a separator, so adding one blindly would give "//a.wav".
    EXPECT_EQ(MediaChooserWindow::pickedPath("/", "a.wav"), "/a.wav");
    EXPECT_EQ(MediaChooserWindow::pickedPath("/media/disc", "a.wav"), "/media/disc/a.wav");
}

TEST_F(MediaChooserWindowTest, PickingPlaysThePageMovieOnTheMovieAreaAndCloses) {
    ASSERT_TRUE(chooser().setFolder(dir.path()));
    chooser().show();
    // Hidden first, so that the visibility check below proves the pick itself shows the movie.
    pageMovie.hide();
    chooser().pickFile("song.wav");
    EXPECT_EQ(musicStops, 1);
    EXPECT_EQ(pageMovie.FileName(), QDir(dir.path()).filePath("song.wav"));
    EXPECT_TRUE(pageMovie.VideoRun());
    EXPECT_EQ(QRectF(pageMovie.Left(), pageMovie.Top(), pageMovie.Width(), pageMovie.Height()),
              QRectF(150, 300, 1500, 900));
    EXPECT_TRUE(pageMovie.Visible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MediaChooserWindow::isLoaded());
}

} // namespace
} // namespace korvane
