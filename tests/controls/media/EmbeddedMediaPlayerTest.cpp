#include "controls/media/EmbeddedMediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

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
    EXPECT_TRUE(player.letProperty("playCount", 2));
    EXPECT_TRUE(player.letProperty("URL", wav));
    EXPECT_TRUE(test::waitUntil([&] { return player.timesPlayed() == 2; }, 8000));
    EXPECT_FALSE(player.openFailed()) << "no GStreamer plug-in for WAV on this machine";
    EXPECT_TRUE(test::waitUntil([&] { return !player.isPlaying(); }, 3000));
}

TEST_F(EmbeddedMediaPlayerTest, WithoutAutoStartTheSourceWaitsForPlay) {
    player.setAutoStart(false);
    player.setURL(wav);
    QCoreApplication::processEvents();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.callMethod("play").has_value());
    EXPECT_TRUE(test::waitUntil([&] { return player.isPlaying(); }, 5000));
    player.callMethod("pause");
    EXPECT_TRUE(test::waitUntil([&] { return !player.isPlaying(); }, 3000));
    EXPECT_TRUE(player.callMethod("next").has_value());
    EXPECT_TRUE(player.callMethod("previous").has_value());
}

TEST_F(EmbeddedMediaPlayerTest, MissingFilesFailQuietly) {
    player.setURL(dir.filePath("none.wmv"));
    EXPECT_TRUE(test::waitUntil([&] { return player.openFailed(); }, 5000));
    player.setURL("");
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(EmbeddedMediaPlayerTest, InterfaceModesAndStretch) {
    player.show();
    player.setUiMode("none");
    EXPECT_FALSE(player.transportBar()->isVisible());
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
    const QRect place = video.geometry();
    player.setFullScreen(true);
    EXPECT_TRUE(player.fullScreen());
    EXPECT_TRUE(video.isWindow());
    EXPECT_TRUE(video.isFullScreen());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&video, &escape);
    EXPECT_FALSE(player.fullScreen());
    EXPECT_FALSE(video.isWindow());
    EXPECT_EQ(video.parentWidget(), &player);
    EXPECT_EQ(video.geometry(), place);
    EXPECT_TRUE(video.isVisible());
}

} // namespace
} // namespace korvane
