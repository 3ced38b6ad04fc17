#include "controls/media/EmbeddedMediaPlayer.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A play list whose entries that can be played stand among ones that cannot: a missing file and
// a file no decoder reads.
class PlayListSkipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test::writeToneWav(dir.filePath("a.wav"), 6000);
        test::writeToneWav(dir.filePath("b.wav"), 6000);
        QFile broken(dir.filePath("broken.wmv"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
        player.resize(200, 150);
    }
    QString list(const QStringList& entries) {
        QFile file(dir.filePath("list.m3u"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entries.join("\r\n").toUtf8() + "\r\n");
        return file.fileName();
    }
    // The entry playing, by its file name; "" while none plays.
    QString playing() const {
        return player.isPlaying() ? QFileInfo(player.source().toLocalFile()).fileName() : QString();
    }
    bool plays(const QString& name) {
        return test::waitUntil([&] { return playing() == name; });
    }

    QTemporaryDir dir;
    EmbeddedMediaPlayer player;
};

// Next and Previous pass over the entries that cannot be played, in their own direction and
// around the ends of the list, and play the first entry that can be.
TEST_F(PlayListSkipTest, NextAndPreviousPassOverEntriesThatCannotBePlayed) {
    player.setURL(list({"a.wav", "missing.wav", "broken.wmv", "b.wav", "gone.mp3"}));
    ASSERT_TRUE(plays("a.wav")) << "no GStreamer plug-in for WAV on this machine";
    const struct {
        const char* call;
        const char* lands;
    } steps[] = {{"next", "b.wav"},     {"next", "a.wav"}, {"previous", "b.wav"},
                 {"previous", "a.wav"}, {"next", "b.wav"}, {"previous", "a.wav"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.call);
        player.callMethod(step.call);
        EXPECT_TRUE(plays(step.lands))
            << "playing \"" << playing().toStdString() << "\" at " << player.currentTrack();
        EXPECT_FALSE(player.openFailed());
    }
}

// Played through in the list's order, the entries that cannot be played are passed over as if
// they had ended at once; the first entry missing is passed over too.
TEST_F(PlayListSkipTest, PlayingThroughPassesOverEntriesThatCannotBePlayed) {
    test::writeToneWav(dir.filePath("a.wav"), 1500);
    player.setURL(list({"missing.wav", "a.wav", "broken.wmv", "b.wav"}));
    EXPECT_TRUE(plays("a.wav"));
    EXPECT_TRUE(plays("b.wav"));
    EXPECT_EQ(player.currentTrack(), 3);
}

// A list none of whose entries can be played stops: the player ends on one of them, reports the
// failure and loads nothing more, whichever way it was walked.
TEST_F(PlayListSkipTest, AListWhereNoneCanBePlayedStops) {
    for (const char* call : {"", "next", "previous"}) {
        SCOPED_TRACE(call);
        player.setPlayCount(1000);
        player.setURL(list({"missing.wav", "broken.wmv", "gone.mp3"}));
        if (*call != 0) {
            ASSERT_TRUE(test::waitUntil([&] { return player.openFailed(); }));
            player.callMethod(call);
        }
        EXPECT_TRUE(test::waitUntil([&] { return player.openFailed(); }));
        EXPECT_FALSE(player.isPlaying());
        const int track = player.currentTrack();
        const QUrl source = player.source();
        test::waitUntil([] { return false; }, 300);
        EXPECT_EQ(player.currentTrack(), track) << "the walk went on";
        EXPECT_EQ(player.source(), source);
    }
}

} // namespace
} // namespace korvane
