/*
 * Runs the media player control against real files: short tones, a generated movie and play lists
 * written by the tests. Properties and methods are reached both directly and by name through
 * letProperty and callMethod. Playback goes on asynchronously, so tests wait for a state with a
 * time limit instead of checking right after a call. Options such as auto start and play count are
 * set before the URL, because setting the URL is what loads and may start the media.
 */
#include "controls/media/EmbeddedMediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "support/MediaEncoder.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class EmbeddedMediaPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        wav = test::writeToneWav(dir.filePath("tone.wav"), 300);
        player.resize(200, 150);
    }
    QTemporaryDir dir;
    QString wav;
    EmbeddedMediaPlayer player;
};

TEST_F(EmbeddedMediaPlayerTest, AutoStartPlaysAsOftenAsThePlayCountSays) {
    // Set before the URL, whose assignment starts playing at once under the default auto start.
    EXPECT_TRUE(player.letProperty("playCount", 2));
    EXPECT_TRUE(player.letProperty("URL", wav));
    EXPECT_TRUE(test::waitUntil([&] { return player.timesPlayed() == 2; }, 8000));
    EXPECT_FALSE(player.openFailed()) << "no GStreamer plug-in for WAV on this machine";
    // Having reached the count, the player must come to rest and not begin a third round.
    EXPECT_TRUE(test::waitUntil([&] { return !player.isPlaying(); }, 3000));
}

TEST_F(EmbeddedMediaPlayerTest, WithoutAutoStartTheSourceWaitsForPlay) {
    player.setAutoStart(false);
    player.setURL(wav);
    // Lets events already queued run, so a start posted by setURL would show in the next check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(player.isPlaying());
    // The source was loaded with its sound output joined: played now, it is heard.
    EXPECT_TRUE(player.callMethod("play").has_value());
    EXPECT_TRUE(test::waitUntil([&] { return player.isPlaying(); }, 5000));
    player.callMethod("pause");
    EXPECT_TRUE(test::waitUntil([&] { return !player.isPlaying(); }, 3000));
    // A single file has no other track, but both calls must still be answered as known methods.
    EXPECT_TRUE(player.callMethod("next").has_value());
    EXPECT_TRUE(player.callMethod("previous").has_value());
}

// The pictures are decoded from the first play on: a page may hold hundreds of players that
// load a movie and are never played. The bar's Play then shows the movie's pictures.
TEST_F(EmbeddedMediaPlayerTest, AMovieWaitingForPlayMakesNoVideoOutputUntilItsPlayButton) {
    const QString movie = dir.filePath("bars.avi");
    ASSERT_TRUE(test::writeMedia(test::MediaKind::Avi, movie, 3000));
    player.setAutoStart(false);
    player.setURL(movie);
    ASSERT_TRUE(test::waitUntil([&] {
        return player.mediaStatus() == MediaPipeline::Status::Loaded || player.openFailed();
    }));
    ASSERT_FALSE(player.openFailed()) << "no GStreamer plug-in plays AVI on this machine";
    // Pausing or stopping before the first play must not be what switches picture decoding on.
    player.pause();
    player.stop();
    EXPECT_FALSE(player.decodesPictures());
    const auto buttons = player.transportBar()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 3);
    // The first of the bar's three buttons is Play; clicking it takes the user's path and not that
    // of play().
    buttons.at(0)->click();
    // Holds start times, so a frame seen again on a later look counts once; three different ones
    // show that the picture moves on.
    QSet<qint64> shown;
    EXPECT_TRUE(test::waitUntil([&] {
        const QVideoFrame& frame = player.videoArea()->currentFrame();
        if (frame.isValid()) shown.insert(frame.startTime());
        return shown.size() >= 3;
    })) << "pictures shown: "
        << shown.size();
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(EmbeddedMediaPlayerTest, NextAndPreviousTrackWalkThePlayListAndWrapAround) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("music"));
    // The tones are long so that a track does not run out and move the list on by itself between
    // the steps.
    const QString c = test::writeToneWav(dir.filePath("c.wav"), 6000);
    test::writeToneWav(dir.filePath("a.wav"), 6000);
    test::writeToneWav(dir.filePath("music/b.wav"), 6000);
    QFile list(dir.filePath("tunes.m3u"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The comment lines and the blank line are skipped, leaving three tracks. MUSIC\B.WAV has to
    // find music/b.wav despite its backslash and capitals, and the last entry is an absolute path.
    list.write(("#EXTM3U\r\na.wav\r\n# a note\r\n\r\nMUSIC\\B.WAV\r\n" + c + "\r\n").toUtf8());
    list.close();
    player.setURL(list.fileName());
    ASSERT_EQ(player.tracks().size(), 3);
    const QString files[] = {dir.filePath("a.wav"), dir.filePath("music/b.wav"), c};
    ASSERT_TRUE(test::waitUntil([&] { return player.isPlaying(); }, 5000));
    EXPECT_EQ(player.source().toLocalFile(), files[0]);
    // Starting from track 0, the steps go to 1, 2 and round to 0, then back round to 2 and 1.
    const struct {
        const char* call;
        int track;
    } steps[] = {{"next", 1}, {"next", 2}, {"next", 0}, {"previous", 2}, {"previous", 1}};
    for (const auto& step : steps) {
        EXPECT_TRUE(player.callMethod(step.call).has_value());
        EXPECT_EQ(player.currentTrack(), step.track) << step.call;
        EXPECT_EQ(player.source().toLocalFile(), files[step.track]) << step.call;
        EXPECT_TRUE(test::waitUntil([&] { return player.isPlaying(); }, 5000)) << step.call;
    }
    // Paused, a step loads the other track and waits.
    player.pause();
    ASSERT_TRUE(test::waitUntil([&] { return !player.isPlaying(); }, 3000));
    // The steps above ended on track 1, so next leads to the third file.
    player.next();
    EXPECT_EQ(player.source().toLocalFile(), files[2]);
    QCoreApplication::processEvents();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(EmbeddedMediaPlayerTest, AListPlaysItsEntriesInTurnAsOftenAsThePlayCountSays) {
    // Each entry plays long enough to be seen playing by a test that looks between other work.
    test::writeToneWav(dir.filePath("a.wav"), 1500);
    test::writeToneWav(dir.filePath("b.wav"), 1500);
    QFile list(dir.filePath("two.pls"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[playlist]\nFile1=a.wav\nFile2=b.wav\nNumberOfEntries=2\n");
    list.close();
    // For a list the count is of whole passes: two entries played twice give four tracks, but
    // timesPlayed() ends at 2.
    player.setPlayCount(2);
    player.setURL(list.fileName());
    QStringList heard;
    EXPECT_TRUE(test::waitUntil([&] {
        const QString now = QFileInfo(player.source().toLocalFile()).fileName();
        // A name is added only when it differs from the last one, since the same track is seen on
        // many looks in a row.
        if (player.isPlaying() && (heard.isEmpty() || heard.last() != now)) heard << now;
        return player.timesPlayed() == 2;
    }));
    EXPECT_EQ(heard, QStringList({"a.wav", "b.wav", "a.wav", "b.wav"}));
    // A single file has no other track.
    player.setURL(wav);
    // The single file has replaced the list, so next has nowhere to go and leaves source and track
    // as they are.
    player.next();
    EXPECT_EQ(player.currentTrack(), 0);
    EXPECT_EQ(player.source().toLocalFile(), wav);
}

// A player with nothing to play, or only files that are not there, makes no media pipeline: a
// page of hundreds of such players paid for hundreds of pipelines and sound outputs.
TEST_F(EmbeddedMediaPlayerTest, MissingFilesFailQuietlyWithoutAPipeline) {
    for (const QString& url : {QString(), dir.filePath("none.wmv")}) {
        // These calls come before this round's URL is set, so a call with nothing loaded must be
        // accepted quietly as well.
        for (const char* call : {"play", "pause", "stop", "next"})
            EXPECT_TRUE(player.callMethod(call).has_value()) << call;
        player.setURL(url);
        // Having no URL is not a failure to open; only the file that does not exist is reported as
        // one.
        EXPECT_TRUE(test::waitUntil([&] { return player.openFailed() == !url.isEmpty(); }, 5000));
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(player.positionMs(), 0);
        EXPECT_FALSE(player.hasPipeline()) << qPrintable(url);
    }
    // The same player makes its pipeline once it gets a file that exists, so an earlier failure
    // does not stick.
    player.setURL(wav);
    EXPECT_TRUE(player.hasPipeline());
    EXPECT_TRUE(test::waitUntil([&] { return player.isPlaying(); }, 5000));
    // Clearing the URL ends playback at once, without waiting.
    player.setURL("");
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(EmbeddedMediaPlayerTest, InterfaceModesAndStretch) {
    // Qt reports a child of a hidden widget as not visible, so the player must be shown before its
    // parts are checked.
    player.show();
    player.setUiMode("none");
    EXPECT_FALSE(player.transportBar()->isVisible());
    // Without the bar the picture takes the player's full height of 150; in full mode the bar
    // takes its share of it.
    EXPECT_EQ(player.videoArea()->height(), 150);
    player.setUiMode("full");
    EXPECT_TRUE(player.transportBar()->isVisible());
    EXPECT_LT(player.videoArea()->height(), 150);
    player.setUiMode("invisible");
    EXPECT_FALSE(player.videoArea()->isVisible());
    player.setStretchToFit(true);
    EXPECT_EQ(player.videoArea()->aspectRatioMode(), Qt::IgnoreAspectRatio);
}

TEST_F(EmbeddedMediaPlayerTest, FullScreenShowsThePictureAloneUntilEscape) {
    player.show();
    player.setUiMode("none");
    VideoArea& video = *player.videoArea();
    // Remembered to check that leaving full screen puts the picture back exactly where it was.
    const QRect place = video.geometry();
    player.setFullScreen(true);
    EXPECT_TRUE(player.fullScreen());
    EXPECT_TRUE(video.isWindow());
    EXPECT_TRUE(video.isFullScreen());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // In full screen the video area is a window of its own, so the key goes to it and not to the
    // player.
    QCoreApplication::sendEvent(&video, &escape);
    EXPECT_FALSE(player.fullScreen());
    EXPECT_FALSE(video.isWindow());
    // Giving a widget a new parent hides it in Qt, so going back takes three things: the parent,
    // the old geometry, and showing it again.
    EXPECT_EQ(video.parentWidget(), &player);
    EXPECT_EQ(video.geometry(), place);
    EXPECT_TRUE(video.isVisible());
}

} // namespace
} // namespace korvane
