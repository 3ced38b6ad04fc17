// A player's pipeline whose media changes while the media before still loads or plays: a player
// that waits for Play loads its movie without the pictures and loads it again with them when Play
// comes, and its page changes to a sound or to another movie while it plays. Every media the
// pipeline comes to rest on plays, with its own pictures where they are wanted and none where
// they are not, and the program never ends by itself.

#include "toolkit/MediaPipeline.h"

#include "support/MediaEncoder.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSize>
#include <QUrl>
#include <QVideoFrame>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvane {
namespace {

using Status = MediaPipeline::Status;

// Five seconds of pictures of one colour and size, ten a second.
QString pictures(const char* pattern, int width, int height) {
    return QStringLiteral("videotestsrc pattern=%1 num-buffers=50 ! "
                          "video/x-raw,format=I420,width=%2,height=%3,framerate=10/1 ! "
                          "videoconvert")
        .arg(QLatin1String(pattern))
        .arg(width)
        .arg(height);
}

// Five seconds of a tone.
QString sound() {
    return QStringLiteral("audiotestsrc num-buffers=110 samplesperbuffer=1000 ! "
                          "audio/x-raw,rate=22050,channels=1 ! audioconvert");
}

struct Media {
    QString file;
    bool pictures;
    // The pictures' size; empty for a sound.
    QSize size;
};

// Runs the window's events for `ns` nanoseconds.
void runEventsFor(qint64 ns) {
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents();
    while (clock.nsecsElapsed() < ns);
}

class MediaPipelineChurn : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::encodeWithGstreamer(pictures("red", 64, 48) + " ! jpegenc ! mux. " +
                                                  sound() + " ! mux. avimux name=mux",
                                              QStringLiteral("queue"), waiting.file))
            << "GStreamer's tools or encoders are missing";
        ASSERT_TRUE(test::encodeWithGstreamer(pictures("blue", 80, 60) + " ! theoraenc ! mux. " +
                                                  sound() + " ! vorbisenc ! mux. oggmux name=mux",
                                              QStringLiteral("queue"), blue.file));
        ASSERT_TRUE(test::writeMedia(test::MediaKind::Mp3, tone.file, 5000));
        QObject::connect(&pipeline, &MediaPipeline::pictureChanged,
                         [this](const QVideoFrame& picture) {
                             if (!picture.isValid()) return;
                             ++picturesShown;
                             lastPicture = picture.size();
                         });
        QObject::connect(&pipeline, &MediaPipeline::errorOccurred, [this] { ++errors; });
    }

    // Opens the media and plays it, as a player does whose file changed.
    void open(const Media& media) {
        picturesShown = 0;
        lastPicture = QSize();
        pipeline.setSource(QUrl());
        pipeline.setShowsPictures(media.pictures);
        pipeline.setSource(QUrl::fromLocalFile(media.file));
        pipeline.play();
    }

    // Waits until the media plays: its time runs and, where its pictures are wanted, they come,
    // of its own size; none come where they are not wanted.
    void expectPlays(const Media& media) {
        const bool plays = test::waitUntil([&] {
            return pipeline.status() == Status::Invalid ||
                   (pipeline.status() == Status::Playing && pipeline.position() >= 100 &&
                    (!media.pictures || picturesShown >= 2));
        });
        EXPECT_TRUE(plays) << "status " << int(pipeline.status()) << ", position "
                           << pipeline.position() << " ms, pictures " << picturesShown;
        EXPECT_NE(pipeline.status(), Status::Invalid);
        if (media.pictures)
            EXPECT_EQ(lastPicture, media.size);
        else
            EXPECT_EQ(picturesShown, 0);
    }

    test::TempFolder folder;
    // The movie of a player that waits for Play.
    Media waiting{folder.file("red.avi"), false, {64, 48}};
    // The pages that come next: a sound, a movie, and a movie whose pictures are not shown.
    Media tone{folder.file("tone.mp3"), false, {}};
    Media blue{folder.file("blue.ogv"), true, {80, 60}};
    Media unseen{folder.file("red.avi"), false, {}};
    MediaPipeline pipeline;
    int picturesShown = 0;
    QSize lastPicture;
    int errors = 0;
};

TEST_F(MediaPipelineChurn, EachMediaOpenedWhileTheOneBeforeLoadsOrPlaysPlaysWithItsOwnPictures) {
    open(waiting);
    ASSERT_TRUE(test::waitUntil([&] { return pipeline.status() != Status::Loading; }));
    ASSERT_EQ(pipeline.status(), Status::Playing) << "no GStreamer plug-in plays the movie";
    // How long the movie takes to load and start on this machine, as the window sees it: each
    // next request comes at a point of that time, a loaded machine's as much as an idle one's.
    std::vector<qint64> loads;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        open(waiting);
        while (pipeline.status() == Status::Loading && clock.elapsed() < test::kEventWaitMs)
            QCoreApplication::processEvents();
        ASSERT_EQ(pipeline.status(), Status::Playing);
        loads.push_back(clock.nsecsElapsed());
    }
    std::sort(loads.begin(), loads.end());
    const qint64 loadNs = loads[loads.size() / 2];
    // Each round's requests come at other points of the load, from its start to its end.
    constexpr int kSteps = 40;
    const auto at = [&](int round, int step) { return loadNs * (round * step % kSteps) / kSteps; };

    const Media* const pages[] = {&tone, &blue, &unseen};
    constexpr int kRounds = 320;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        open(waiting);
        runEventsFor(at(round, 7));
        // Play: the movie loads again, with its pictures.
        Media played = waiting;
        played.pictures = true;
        pipeline.setShowsPictures(true);
        const Media& next = *pages[round % 3];
        if (round % 16 == 15) {
            expectPlays(played);
            open(next);
            expectPlays(next);
            continue;
        }
        runEventsFor(at(round, 11));
        open(next);
        runEventsFor(at(round, 13));
    }
    EXPECT_EQ(errors, 0);
}

} // namespace
} // namespace korvane
