#include "controls/media/MediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "support/MediaFixtures.h"
#include "support/avi/MjpegAvi.h"
#include "toolkit/PropertyBag.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVideoFrame>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Records every event of a player as one text each, in the order they come.
struct EventLog {
    QStringList entries;
    void attach(MediaPlayer& player) {
        auto& e = player.playerEvents();
        e.OnUserStop = [this](bool v) { add("OnUserStop", v); };
        e.OnUserPause = [this](bool v) { add("OnUserPause", v); };
        e.OnFinished = [this](bool v) { add("OnFinished", v); };
        e.movierun = [this](bool v) { add("movierun", v); };
        e.DblClick = [this] { entries << "DblClick"; };
    }
    void add(const char* name, bool value) {
        entries << QString("%1(%2)").arg(name, value ? "True" : "False");
    }
};

class MediaPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        wav = test::writeToneWav(dir.filePath("tone.wav"), 700);
        log.attach(player);
        player.resize(160, 120);
    }
    // Plays the tone and waits until the media is loaded and running.
    void playTone() {
        player.setFileName(wav);
        player.PlayAMovie();
        ASSERT_TRUE(test::waitUntil([&] { return !player.opening(); }));
        ASSERT_FALSE(player.openFailed()) << "no GStreamer plug-in for WAV on this machine";
    }

    QTemporaryDir dir;
    QString wav;
    MediaPlayer player;
    EventLog log;
};

TEST_F(MediaPlayerTest, PlayRaisesItsEventsBeforeAndAfterTheOpenThenReachesTheEndOnce) {
    player.setFileName(wav);
    player.PlayAMovie();
    // Play raises these at once, before the media has loaded.
    EXPECT_EQ(log.entries, QStringList({"OnUserStop(False)", "OnUserPause(False)",
                                        "OnFinished(False)", "movierun(True)", "movierun(True)"}));
    EXPECT_TRUE(player.VideoRun());
    EXPECT_TRUE(player.stateTimerEnabled());
    log.entries.clear();
    ASSERT_TRUE(test::waitUntil([&] { return !player.opening(); }));
    ASSERT_FALSE(player.openFailed()) << "no GStreamer plug-in for WAV on this machine";

    // The real state timer reports progress while the tone loads and plays (however long the
    // load takes on a busy machine) and notices its end once.
    ASSERT_TRUE(test::waitUntil([&] { return log.entries.contains("OnFinished(True)"); }));
    const int end = int(log.entries.indexOf("OnFinished(True)"));
    for (int i = 0; i < end; ++i)
        EXPECT_EQ(log.entries.at(i), "movierun(True)");
    EXPECT_EQ(log.entries.mid(end), QStringList({"OnFinished(True)", "movierun(False)"}));
    EXPECT_NEAR(player.FileLength(), 0.7, 0.05);
    EXPECT_FALSE(player.VideoRun());
    EXPECT_EQ(player.CurrentPosition(), 0);

    // Later ticks stay silent until the next play.
    log.entries.clear();
    player.onStateTimer();
    player.onStateTimer();
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(player.state(), MediaPlayer::State::Finished);

    // Continue after the end starts again from the start position.
    player.ContinuePlay();
    EXPECT_EQ(log.entries, QStringList({"movierun(True)"}));
    EXPECT_TRUE(player.VideoRun());
    EXPECT_LT(player.heldPosition(), 0.2);
}

TEST_F(MediaPlayerTest, PauseStopAndContinueKeepThePausedPosition) {
    playTone();
    ASSERT_TRUE(test::waitUntil([&] { return player.heldPosition() > 0.15; }));
    log.entries.clear();
    player.PauseAMovie();
    EXPECT_EQ(log.entries,
              QStringList({"OnUserPause(True)", "OnFinished(False)", "OnUserStop(False)"}));
    EXPECT_FALSE(player.stateTimerEnabled());
    EXPECT_EQ(player.CurrentPosition(), 0) << "a paused player reports no live position";
    const double paused = player.heldPosition();
    EXPECT_GT(paused, 0.1);

    // A second pause raises nothing; a stop always raises its three events but leaves the
    // paused media where it is.
    log.entries.clear();
    player.PauseAMovie();
    EXPECT_TRUE(log.entries.isEmpty());
    player.StopAMovie();
    EXPECT_EQ(log.entries,
              QStringList({"OnUserStop(True)", "OnFinished(False)", "OnUserPause(False)"}));
    EXPECT_NEAR(player.heldPosition(), paused, 0.05);

    log.entries.clear();
    player.ContinuePlay();
    EXPECT_EQ(log.entries, QStringList({"movierun(True)"}));
    EXPECT_NEAR(player.CurrentPosition(), paused, 0.1);

    // Stop while playing rewinds.
    player.StopAMovie();
    EXPECT_EQ(player.state(), MediaPlayer::State::Stopped);
    EXPECT_EQ(player.heldPosition(), 0);
}

TEST_F(MediaPlayerTest, AFailedOpenClearsTheOldLengthAndNeverBlocks) {
    playTone();
    ASSERT_TRUE(test::waitUntil([&] { return player.FileLength() > 0; }));
    player.setFileName(dir.filePath("missing.avi"));
    player.PlayAMovie();
    EXPECT_TRUE(player.openFailed());
    EXPECT_EQ(player.FileLength(), 0);

    // A file that exists but holds no media fails without hanging as well. Play returns before
    // the media's pipeline has read the file: its verdict comes later, through the event loop, so
    // the window never waits on a pipeline.
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, '\x7f'));
    junk.close();
    player.setFileName(junk.fileName());
    player.PlayAMovie();
    EXPECT_TRUE(player.opening()) << "play waited for the pipeline to read the file";
    EXPECT_FALSE(player.openFailed());
    EXPECT_TRUE(test::waitUntil([&] { return player.openFailed(); }));
    EXPECT_EQ(player.FileLength(), 0);
}

TEST_F(MediaPlayerTest, CallsWithoutAFileDoNothingButPlayReportsItsEvents) {
    player.ContinuePlay();
    player.PauseAMovie();
    player.onStateTimer();
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_FALSE(player.SetMediaVolume(-100));
    player.MovieSeek(3);
    player.PlayAMovie();
    EXPECT_EQ(log.entries, QStringList({"OnUserStop(False)", "OnUserPause(False)",
                                        "OnFinished(False)", "movierun(True)"}));
    EXPECT_FALSE(player.VideoRun());
}

TEST_F(MediaPlayerTest, VolumeTakesHundredthsOfADecibelWithinRange) {
    playTone();
    EXPECT_TRUE(player.SetMediaVolume(-2000));
    EXPECT_EQ(player.mediaVolume(), -2000);
    EXPECT_FALSE(player.SetMediaVolume(100));
    EXPECT_FALSE(player.SetMediaVolume(-10001));
    EXPECT_EQ(player.mediaVolume(), -2000);
    // Every new file opens at full volume.
    player.PlayAMovie();
    EXPECT_EQ(player.mediaVolume(), 0);
}

TEST_F(MediaPlayerTest, DoubleClickOnTheVideoAreaIsReported) {
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(player.videoArea(), &click);
    EXPECT_EQ(log.entries, QStringList({"DblClick"}));
}

// A motion-JPEG movie with a sound track (the video fixture every movie test uses): its pictures
// reach the video area in their colours, its length is its sound's, and it plays to its end.
TEST_F(MediaPlayerTest, AMovieShowsItsPicturesAndPlaysItsSoundToTheEnd) {
    const QString movie =
        test::writeSolidMovie(dir.filePath("clip.avi"), 8, 10, QSize(64, 48), QColor(200, 30, 30));
    ASSERT_FALSE(movie.isEmpty());

    QImage shown;
    auto* video = player.videoArea();
    ASSERT_NE(video, nullptr);
    // The player outlives this test's locals and shows one more frame when it stops: the
    // connection ends with them.
    QObject frames;
    QObject::connect(video, &VideoArea::frameShown, &frames, [&](const QVideoFrame& frame) {
        if (shown.isNull() && frame.isValid()) shown = frame.toImage();
    });
    player.show();
    player.setFileName(movie);
    player.PlayAMovie();
    ASSERT_TRUE(test::waitUntil([&] { return !player.opening(); }));
    ASSERT_FALSE(player.openFailed()) << "no GStreamer plug-in for AVI or JPEG on this machine";
    EXPECT_NEAR(player.FileLength(), 0.8, 0.1);
    ASSERT_TRUE(test::waitUntil([&] { return !shown.isNull(); }));
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_NEAR(middle.red(), 200, 25);
    EXPECT_NEAR(middle.green(), 30, 25);
    EXPECT_NEAR(middle.blue(), 30, 25);
    // The video area paints the frame over its whole rectangle.
    ASSERT_TRUE(test::waitUntil([&] { return video->currentFrame().isValid(); }));
    const QImage painted = video->grab().toImage();
    const QColor corner = painted.pixelColor(2, 2);
    EXPECT_NEAR(corner.red(), 200, 25);
    EXPECT_NEAR(corner.green(), 30, 25);
    EXPECT_TRUE(test::waitUntil([&] { return log.entries.contains("OnFinished(True)"); }));
}

TEST_F(MediaPlayerTest, PropertyBagStoresTheFileNameAlwaysAndTheRestOnlyWhenChanged) {
    PropertyBag bag;
    player.writeProperties(bag);
    EXPECT_TRUE(bag.contains("FileName"));
    EXPECT_FALSE(bag.contains("BorderStyle"));
    bag.WriteProperty("BackStyle", 1, 0);
    bag.WriteProperty("BorderStyle", 0, 1);
    bag.WriteProperty("FileLength", 90.12, 0.0);
    MediaPlayer other;
    other.readProperties(bag);
    EXPECT_EQ(other.BackStyle(), 1);
    EXPECT_EQ(other.BorderStyle(), 0);
    EXPECT_DOUBLE_EQ(other.FileLength(), 90.12);
    EXPECT_EQ(other.FileName(), "");
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST(MediaPlayerLength, KeepsTwoDecimalsRoundingHalvesToEven) {
    const std::pair<qint64, double> cases[] = {
        {90125, 90.12}, {90135, 90.14}, {90126, 90.13}, {700, 0.7}, {0, 0}, {5, 0.0}, {15, 0.02}};
    for (const auto& [ms, seconds] : cases) {
        EXPECT_DOUBLE_EQ(MediaPlayer::lengthFromMilliseconds(ms), seconds) << ms << " ms";
    }
}

} // namespace
} // namespace korvane
