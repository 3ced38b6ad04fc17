/*
 * Encodes short media files into a project's folder, loads a page that uses them and checks that
 * playback really moves on. The fixture's make has to run before open, because open builds the
 * project and loads the window at once. The format tests then wait for either a moving position or
 * a failed opening. The last test sends track actions to a player with a list and follows which
 * file it plays.
 */
#include "RecordingMainWindow.h"
#include "ShellProject.h"
#include "controls/media/EmbeddedMediaPlayer.h"
#include "controls/media/MediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "support/MediaEncoder.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The media a disc brings, made at test time, played where a page plays them: a sound of the
// data folder's sound folder as background music, a movie in a page's media player. Where the
// machine has no sound device the players' output falls back to a silent sink, whose clock
// still moves the position on.
struct DiscMedia {
    MediaKind kind;
    const char* file;
    // True where the clip has pictures; the player test then also waits for a frame. The Ogg clip
    // has sound only.
    bool video;
};

// The extension becomes the case name, "tune.mp3" giving mp3. GoogleTest needs unique names within
// a suite, so two rows of one suite can't share an extension.
std::string mediaName(const ::testing::TestParamInfo<DiscMedia>& info) {
    return QFileInfo(info.param.file).suffix().toStdString();
}

class DiscMediaTest : public ::testing::Test {
  protected:
    DiscMediaTest() : installed(services) {}

    // Makes a media file of the application folder, its folders first.
    void make(MediaKind kind, const QString& relative, int milliseconds) {
        const QString path = project.folder() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(writeMedia(kind, path, milliseconds))
            << relative.toStdString() << ": GStreamer's tools or encoders are missing";
    }
    // The directory lines go into name.nme and give objects names that actions can use:
    // "1#wmp#1#Tunes" calls media player 1 of page 1 Tunes. Without lines no such member is
    // written.
    void open(const QStringList& records, const QStringList& directory = {}) {
        project.page("1", records);
        if (!directory.isEmpty()) project.member("name.nme", directory.join("\r\n").toLatin1());
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
    }
    static QString playerRecord(const QString& source) {
        return record({"WMPlayer", "1", "fle#$#" + source, "300", "300", "1500", "2400", "False",
                       "True", "True", "full", "1"});
    }
    // The qualified call goes straight to MainWindow's own runAction, past any override in the
    // recording window, so the action is carried out. The copy gives it a string that is not
    // const.
    void run(const QString& action) {
        QString text = action;
        window.MainWindow::runAction(text);
    }

    // The order of these members matters: services must exist before it is installed, and the
    // window, declared last, is destroyed first, while the services and the project still stand.
    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    RecordingMainWindow window;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BackgroundMusicFormatTest : public DiscMediaTest,
                                  public ::testing::WithParamInterface<DiscMedia> {};

TEST_P(BackgroundMusicFormatTest, PlaysAsTheDiscsMusic) {
    make(GetParam().kind, QString("Data/sound/") + GetParam().file, 3000);
    // The page has no record for the music: the file is picked up from the sound folder alone.
    open({formRecord("Music")});
    MediaPlayer& music = window.backgroundMusic();
    EXPECT_EQ(QFileInfo(music.FileName()).fileName(), GetParam().file);
    // Stopping at a failed opening as well ends the wait early for a format that can't be played,
    // and the next check then names the file.
    EXPECT_TRUE(waitUntil([&] { return music.CurrentPosition() > 0 || music.openFailed(); }));
    EXPECT_FALSE(music.openFailed()) << "no GStreamer plug-in plays " << GetParam().file;
    EXPECT_GT(music.CurrentPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, BackgroundMusicFormatTest,
                         ::testing::Values(DiscMedia{MediaKind::Wav, "tune.wav", false},
                                           DiscMedia{MediaKind::Mp3, "tune.mp3", false},
                                           DiscMedia{MediaKind::Wma, "tune.wma", false},
                                           DiscMedia{MediaKind::Midi, "tune.mid", false}),
                         mediaName);

class MediaPlayerFormatTest : public DiscMediaTest,
                              public ::testing::WithParamInterface<DiscMedia> {};

TEST_P(MediaPlayerFormatTest, PlaysInThePagesMediaPlayer) {
    make(GetParam().kind, QString("Data/") + GetParam().file, 3000);
    // The record writes the path with a backslash although the file was made with a forward slash,
    // so the shell has to translate it.
    open({formRecord("Player"), playerRecord(QString("Data\\") + GetParam().file)});
    EmbeddedMediaPlayer* player = window.mediaPlayers()(1);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(waitUntil([&] { return player->positionMs() > 0 || player->openFailed(); }));
    EXPECT_FALSE(player->openFailed()) << "no GStreamer plug-in plays " << GetParam().file;
    EXPECT_GT(player->positionMs(), 0);
    if (GetParam().video) {
        // The position can move before a picture has arrived, so the first valid frame gets a wait
        // of its own.
        EXPECT_TRUE(waitUntil([&] { return player->videoArea()->currentFrame().isValid(); }));
        EXPECT_EQ(player->videoArea()->currentFrame().size(), QSize(64, 48));
    }
}

INSTANTIATE_TEST_SUITE_P(Movies, MediaPlayerFormatTest,
                         ::testing::Values(DiscMedia{MediaKind::Ogg, "clip.ogg", false},
                                           DiscMedia{MediaKind::Wmv, "clip.wmv", true},
                                           DiscMedia{MediaKind::Avi, "clip.avi", true}),
                         mediaName);

// The tracks last a minute, far longer than the walk even on a loaded machine: a track that
// reached its end while the test waited would move the player on by itself.
TEST_F(DiscMediaTest, NextAndPreviousTrackWalkThePlayersListFromTheActions) {
    for (const char* name : {"one.wma", "two.mp3", "three.wav"}) {
        const QString suffix = QFileInfo(name).suffix();
        // The kind follows the extension, so the one list mixes three formats and each step also
        // changes format.
        make(suffix == "wma"   ? MediaKind::Wma
             : suffix == "mp3" ? MediaKind::Mp3
                               : MediaKind::Wav,
             QString("Data/") + name, 60000);
    }
    project.dataFile("list.m3u", "one.wma\r\ntwo.mp3\r\nthree.wav\r\n");
    open({formRecord("Player"), playerRecord("Data\\list.m3u")}, {"1#wmp#1#Tunes"});
    EmbeddedMediaPlayer* player = window.mediaPlayers()(1);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->tracks().size(), 3);
    // The walk wraps at both ends: Next Track after three.wav returns to one.wma, and Previous
    // Track from one.wma goes to three.wav.
    const struct {
        const char* word;
        const char* plays;
    } steps[] = {{"Next Track", "two.mp3"},
                 {"Next Track", "three.wav"},
                 {"Next Track", "one.wma"},
                 {"Previous Track", "three.wav"},
                 {"Previous Track", "two.mp3"}};
    // The first track must be running before the first step, so that the walk starts from one.wma
    // in play.
    ASSERT_TRUE(waitUntil([&] { return player->positionMs() > 0; }));
    for (const auto& step : steps) {
        run(QString("loadwmp***Sepa***Tunes***Sepa***") + step.word);
        // Read without a wait: the source has to change within the action itself, while playback
        // may start later.
        EXPECT_EQ(QFileInfo(player->source().toLocalFile()).fileName(), step.plays) << step.word;
        // Both conditions are needed, since a player that is paused can also stand at a position
        // above zero.
        EXPECT_TRUE(waitUntil([&] { return player->positionMs() > 0 && player->isPlaying(); }))
            << step.word;
    }
}

} // namespace
