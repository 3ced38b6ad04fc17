#include "shell/MainWindow.h"

#include "ShellInput.h"
#include "ShellProject.h"
#include "controls/media/EmbeddedMediaPlayer.h"
#include "controls/media/VideoArea.h"
#include "support/MediaEncoder.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "support/avi/MjpegAvi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

#include <ostream>

using namespace korvane;
using namespace korvane::test;

namespace {

// Three seconds of a green picture at 25 frames a second, and of a tone, as the parts of a movie
// made with GStreamer's own tools; the picture of `width` x `height` in the layout `format`.
QString green(int width, int height, const char* format = "I420") {
    return QStringLiteral("videotestsrc pattern=green num-buffers=75 ! "
                          "video/x-raw,format=%1,width=%2,height=%3,framerate=25/1 ! videoconvert")
        .arg(format)
        .arg(width)
        .arg(height);
}
const QString kGreen = green(64, 48);
// In buffers of 1000 samples: the WMA encoder of some versions crashes on other sizes.
QString tone(const QString& extra = QString()) {
    return QStringLiteral("audiotestsrc %1 num-buffers=66 samplesperbuffer=1000 ! "
                          "audio/x-raw,rate=22050,channels=1 ! audioconvert")
        .arg(extra);
}

// Makes the movie: `muxing` names the muxer "mux" and the streams run into it; the file is
// written after it.
bool makeMovie(const QString& path, const QString& muxing) {
    QDir().mkpath(QFileInfo(path).path());
    return encodeWithGstreamer(muxing, QStringLiteral("queue"), path);
}

struct MovieFormat {
    const char* file;
    QString muxing;
    // Without muxing: a green MJPEG movie of this size, written by hand (GStreamer's AVI muxer
    // takes no picture so small).
    QSize handMade = {};
};

void PrintTo(const MovieFormat& format, std::ostream* out) {
    *out << format.file;
}

std::string formatName(const ::testing::TestParamInfo<MovieFormat>& info) {
    return QFileInfo(info.param.file).suffix().toStdString();
}

const MovieFormat kFormats[] = {
    {"green.avi", kGreen + " ! jpegenc ! mux. " + tone() + " ! mux. avimux name=mux"},
    // GStreamer's libav video encoders time their pictures from 1000 hours on, and its ASF
    // muxer keeps the times it is given: the sound is timed from there too, so that the two
    // start together.
    {"green.wmv", kGreen + " ! avenc_wmv2 ! mux. " + tone("timestamp-offset=3600000000000000") +
                      " ! avenc_wmav2 ! mux. asfmux name=mux"},
    {"green.ogv", kGreen + " ! theoraenc ! mux. " + tone() + " ! vorbisenc ! mux. oggmux name=mux"},
    {"green.mp4", kGreen + " ! x264enc ! mux. " + tone() + " ! avenc_aac ! mux. mp4mux name=mux"},
};

// Pictures of odd widths and heights, from the decoders that hand them over in planar YCbCr
// 4:2:0 (MJPEG of each sampling, MPEG-4 part 2) and 4:2:2 (H.264), one pixel, one row, and
// tall and thin.
const MovieFormat kOddSizes[] = {
    {"mjpeg420_321x241.avi",
     green(321, 241) + " ! jpegenc ! mux. " + tone() + " ! mux. avimux name=mux"},
    {"mjpeg444_321x241.avi",
     green(321, 241, "Y444") + " ! jpegenc ! mux. " + tone() + " ! mux. avimux name=mux"},
    {"mpeg4_321x241.avi",
     green(321, 241) + " ! avenc_mpeg4 ! mux. " + tone() + " ! mux. avimux name=mux"},
    {"mpeg4_320x241.avi",
     green(320, 241) + " ! avenc_mpeg4 ! mux. " + tone() + " ! mux. avimux name=mux"},
    {"h264_422_320x240.mp4", green(320, 240, "Y42B") + " ! x264enc ! mux. " + tone() +
                                 " ! avenc_aac ! mux. mp4mux name=mux"},
    {"h264_422_322x241.mp4", green(322, 241, "Y42B") + " ! x264enc ! mux. " + tone() +
                                 " ! avenc_aac ! mux. mp4mux name=mux"},
    {"mjpeg_1x1.avi", {}, {1, 1}},
    {"mjpeg_9x1.avi", {}, {9, 1}},
    {"mjpeg_3x3.avi", {}, {3, 3}},
    {"mjpeg_5x401.avi", {}, {5, 401}},
};

std::string fileName(const ::testing::TestParamInfo<MovieFormat>& info) {
    return QFileInfo(info.param.file).completeBaseName().toStdString();
}

// Whether the picture shows the movie's green all over: at its middle and near each of its
// corners (an eighth of its width and height in), where the area shows it whole or stretched.
bool showsGreen(VideoArea& video) {
    const QImage shown = video.grab().toImage();
    QRect picture(QPoint(), video.currentFrame()
                                .size()
                                .scaled(video.size(), video.aspectRatioMode())
                                .expandedTo(QSize(1, 1)));
    picture.moveCenter(video.rect().center());
    for (const int across : {1, 4, 7})
        for (const int down : {1, 4, 7}) {
            const QColor colour = shown.pixelColor(picture.left() + picture.width() * across / 8,
                                                   picture.top() + picture.height() * down / 8);
            if (colour.green() < 150 || colour.red() > 80 || colour.blue() > 80) return false;
        }
    return true;
}

// A page of two media players of one movie that wait for Play (autoStart "False"): "Movie" is
// started by a label running "loadwmp Movie Play", "Idle" is only paused and stopped.
class PageMediaPlayersTest : public ::testing::Test {
  protected:
    PageMediaPlayersTest() : installed(services) {}

    QString dataPath(const QString& file) const { return project.folder() + "/Data/" + file; }
    static QString playerRecord(int index, const QString& file) {
        return record({"WMPlayer", QString::number(index), "fle#$#Data\\" + file, "1500",
                       QString::number(300 + 1800 * (index - 1)), "1500", "2400", "False", "True",
                       "False", "full", "1"});
    }
    void open(const QString& file) {
        addSounds(project);
        project.page("1",
                     {formRecord("Movies"), labelRecord(1, "loadwmp***Sepa***Movie***Sepa***Play"),
                      labelRecord(2, "loadwmp***Sepa***Idle***Sepa***Pause"),
                      labelRecord(3, "loadwmp***Sepa***Idle***Sepa***Stop"), playerRecord(1, file),
                      playerRecord(2, file)});
        project.member("name.nme", "1#wmp#1#Movie\r\n1#wmp#2#Idle");
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
        movie = window.mediaPlayers()(1);
        idle = window.mediaPlayers()(2);
        ASSERT_TRUE(movie != nullptr && idle != nullptr);
    }
    // Both players load their movie and wait; then the labels play the one and pause and stop
    // the other, as a user's clicks do.
    void loadAndPlay() {
        const auto loaded = [](EmbeddedMediaPlayer* player) {
            return player->mediaStatus() == MediaPipeline::Status::Loaded || player->openFailed();
        };
        ASSERT_TRUE(waitUntil([&] { return loaded(movie) && loaded(idle); }));
        ASSERT_FALSE(movie->openFailed()) << "no GStreamer plug-in plays the movie";
        EXPECT_FALSE(movie->isPlaying());
        for (int label : {1, 2, 3})
            click(*window.labels(label));
        EXPECT_TRUE(waitUntil([&] { return movie->isPlaying(); }));
    }
    static bool hasVideoOutput(const EmbeddedMediaPlayer& player) {
        return player.decodesPictures();
    }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
    EmbeddedMediaPlayer* movie = nullptr;
    EmbeddedMediaPlayer* idle = nullptr;
};

class PageMediaPlayerFormatTest : public PageMediaPlayersTest,
                                  public ::testing::WithParamInterface<MovieFormat> {};

TEST_P(PageMediaPlayerFormatTest, PlayShowsTheMoviesPicturesAndAPlayerNeverPlayedMakesNoOutput) {
    const QString path = dataPath(GetParam().file);
    if (GetParam().muxing.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_FALSE(writeSolidMovie(path, 75, 25, GetParam().handMade, Qt::green).isEmpty());
    } else {
        ASSERT_TRUE(makeMovie(path, GetParam().muxing))
            << GetParam().file << ": GStreamer's tools or encoders are missing";
    }
    ASSERT_NO_FATAL_FAILURE(open(GetParam().file));
    ASSERT_NO_FATAL_FAILURE(loadAndPlay());
    // The pictures keep coming, each in the movie's green.
    VideoArea& video = *movie->videoArea();
    QSet<qint64> shown;
    EXPECT_TRUE(waitUntil([&] {
        if (video.currentFrame().isValid()) shown.insert(video.currentFrame().startTime());
        return shown.size() >= 3;
    })) << "pictures shown: "
        << shown.size();
    EXPECT_TRUE(showsGreen(video));
    EXPECT_TRUE(hasVideoOutput(*movie));
    // A player that loaded its movie, was paused and stopped, and never played, makes no video
    // output: a page may hold hundreds of players.
    EXPECT_TRUE(idle->hasPipeline());
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_FALSE(hasVideoOutput(*idle));
}

INSTANTIATE_TEST_SUITE_P(Movies, PageMediaPlayerFormatTest, ::testing::ValuesIn(kFormats),
                         formatName);
INSTANTIATE_TEST_SUITE_P(OddSizes, PageMediaPlayerFormatTest, ::testing::ValuesIn(kOddSizes),
                         fileName);

// The movie as GStreamer's libav ASF muxer writes it from its own encoders: the pictures are
// timed 1000 hours after the sound, and no player that keeps the pictures with the sound gets
// past the first. Started by Play, it shows that first picture, as it does when it starts by
// itself, instead of a black area.
TEST_F(PageMediaPlayersTest, AMovieWhosePicturesStartLongAfterItsSoundShowsItsFirstOnPlay) {
    ASSERT_TRUE(makeMovie(dataPath("late.wmv"), kGreen + " ! avenc_wmv2 ! mux. " + tone() +
                                                    " ! avenc_wmav2 ! mux. avmux_asf name=mux"));
    ASSERT_NO_FATAL_FAILURE(open("late.wmv"));
    ASSERT_NO_FATAL_FAILURE(loadAndPlay());
    EXPECT_TRUE(waitUntil([&] { return movie->videoArea()->currentFrame().isValid(); }));
    EXPECT_TRUE(showsGreen(*movie->videoArea()));
}

// Sets the length an MP4 file's movie header states; false when the file holds no header of
// the usual (32-bit) form.
bool setStatedSeconds(const QString& path, quint32 seconds) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("mvhd");
    // The tag, version and flags, two dates and the time scale come before the length.
    if (at < 0 || at + 24 > bytes.size() || bytes.at(at + 4) != 0) return false;
    const quint32 scale = qFromBigEndian<quint32>(bytes.constData() + at + 16);
    qToBigEndian<quint32>(scale * seconds, bytes.data() + at + 20);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// A movie whose header states one second of its three plays to its end when Play starts it, and
// again when it is stopped and played from its start: a seek is given no stop, so the stated
// length does not cut it short.
TEST_F(PageMediaPlayersTest, AMovieStartedByPlayPlaysPastTheShorterLengthItsHeaderStates) {
    const QString path = dataPath("short.mp4");
    ASSERT_TRUE(makeMovie(path, kFormats[3].muxing));
    ASSERT_TRUE(setStatedSeconds(path, 1));
    ASSERT_NO_FATAL_FAILURE(open("short.mp4"));
    ASSERT_NO_FATAL_FAILURE(loadAndPlay());
    const auto playsPastTwoSeconds = [&] {
        EXPECT_TRUE(waitUntil([&] {
            return movie->positionMs() > 2000 ||
                   movie->mediaStatus() == MediaPipeline::Status::Ended;
        }));
        EXPECT_GT(movie->positionMs(), 2000);
    };
    playsPastTwoSeconds();
    movie->stop();
    EXPECT_EQ(movie->positionMs(), 0);
    movie->play();
    EXPECT_TRUE(waitUntil([&] { return movie->positionMs() > 0; }));
    playsPastTwoSeconds();
}

} // namespace
