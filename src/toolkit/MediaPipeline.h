#pragma once

#include "toolkit/PlaybackPipeline.h"

#include <QObject>
#include <QUrl>
#include <QVideoFrame>

#include <atomic>
#include <cstdint>
#include <optional>

namespace korvane {

// A player's media pipeline as the window's thread sees it. Every call returns at once: the
// sound module's pipeline carries it out on a thread of its own, so that no state change, seek,
// source change or teardown of the media ever waits on the window's thread, and neither does a
// picture: the pipeline keeps the newest and the window takes it when it comes round to it.
// Until the sound system has loaded, what was asked is kept and handed over once it has.
//
// What this reports (status, length, position) is what the pipeline last said, except where the
// owner has asked for something since: the position asked for by a seek or a stop, and the
// loading of a new source, stand until the pipeline has carried the request out.
class MediaPipeline : public QObject {
    Q_OBJECT
  public:
    using Status = PlaybackReport::Status;
    enum class PlayState { Stopped, Playing, Paused };

    explicit MediaPipeline(QObject* parent = nullptr);
    ~MediaPipeline() override;

    // Loads `source`, paused at its start; an empty address closes what was open.
    void setSource(const QUrl& source);
    const QUrl& source() const { return m_source; }
    // Whether the pictures of a movie are decoded and handed on (off by default: a player that
    // shows none decodes none). A change reloads the open media where it stands.
    void setShowsPictures(bool on);
    bool showsPictures() const { return m_pictures; }

    void play();
    void pause();
    void stop();
    void setPosition(qint64 milliseconds);
    // 0 (silence) to 1 (full).
    void setVolume(float linear);

    qint64 position() const { return m_positionMs; }
    // 0 while not known.
    qint64 duration() const { return m_durationMs; }
    Status status() const { return m_status; }
    // Playing is asked for; the media's end, a pause or a stop ends it.
    PlayState playState() const { return m_playState; }

  signals:
    void statusChanged(korvane::MediaPipeline::Status status);
    void durationChanged(qint64 milliseconds);
    void errorOccurred();
    // A new picture, or an empty frame when there is none to show (after a stop or a new source).
    void pictureChanged(const QVideoFrame& picture);

  private:
    void attach();
    void onNews();
    void takeReport();
    void receivePicture(const PlaybackPicture& picture);
    // Play or pause, Playing or Paused.
    void askRunning(PlayState state);
    // Counts a request handed to the pipeline.
    bool sending();
    void openSource();
    void setStatus(Status status);
    void clearPicture();
    static void news(void* context);

    PlaybackPipeline* m_pipeline = nullptr;
    std::atomic<bool> m_newsPosted{false};
    QUrl m_source;
    bool m_pictures = false;
    PlayState m_playState = PlayState::Stopped;
    Status m_status = Status::NoMedia;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    float m_volume = 1.0f;
    // A seek asked for before the pipeline was there.
    std::optional<qint64> m_heldSeek;
    // Requests handed to the pipeline, and the count when the last open or stop was handed over:
    // pictures from before it are not shown.
    uint64_t m_sent = 0;
    uint64_t m_picturesFrom = 0;
    uint64_t m_errors = 0;
    // No picture is shown between a stop and the next play, pause or seek.
    bool m_pictureHeld = false;
};

} // namespace korvane
