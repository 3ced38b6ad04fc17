/*
 * Passes playback requests to the sound module's pipeline and turns its reports and pictures into
 * signals on the object's own thread. Each request is numbered by sending() just before it is
 * handed over, and reports and pictures carry the number last carried out, which tells fresh ones
 * from stale ones. Before the pipeline exists, requests only change the fields, and attach()
 * replays them.
 */
#include "toolkit/MediaPipeline.h"

#include "toolkit/PlaybackFrame.h"
#include "toolkit/SoundSystem.h"

#include <algorithm>

namespace korvane {

MediaPipeline::MediaPipeline(QObject* parent) : QObject(parent) {
    SoundSystem::whenLoaded(this, [this] { attach(); });
}

MediaPipeline::~MediaPipeline() {
    // The pipeline closes its media on its own thread; nothing here waits for it.
    if (m_pipeline != nullptr) m_pipeline->release();
}

void MediaPipeline::attach() {
    const MakePlaybackPipeline make = SoundSystem::pipelineMaker();
    if (make != nullptr) m_pipeline = make(&MediaPipeline::news, this);
    if (m_pipeline == nullptr) {
        // Without the sound module no media can be played.
        if (!m_source.isEmpty()) {
            setStatus(Status::Invalid);
            emit errorOccurred();
        }
        return;
    }
    // What was asked before the pipeline was there.
    if (m_volume != 1.0f && sending()) m_pipeline->setVolume(m_volume);
    if (m_source.isEmpty()) return;
    // The order matters: opening leaves the media paused at its start, so the seek and then the
    // play must follow it. A pause asked for earlier needs no request.
    openSource();
    if (m_heldSeek && sending()) m_pipeline->seek(*m_heldSeek);
    m_heldSeek.reset();
    if (m_playState == PlayState::Playing && sending()) m_pipeline->play();
}

// Call this once for each request, right before it and last in any condition. A count without a
// request would leave m_sent ahead of the pipeline, and takeReport would drop its reports until
// the numbers met again.
bool MediaPipeline::sending() {
    if (m_pipeline == nullptr) return false;
    ++m_sent;
    return true;
}

void MediaPipeline::openSource() {
    // Counting restarts with the media, so the first accepted report with a nonzero error count
    // raises errorOccurred.
    m_errors = 0;
    if (!sending()) return;
    // Read after sending() has counted the open: if that is request 4, a picture stamped 3 is of
    // the old media and is dropped.
    m_picturesFrom = m_sent;
    m_pipeline->open(m_source.isEmpty() ? "" : m_source.toEncoded().constData(), m_pictures);
}

void MediaPipeline::setSource(const QUrl& source) {
    m_source = source;
    m_playState = PlayState::Stopped;
    m_heldSeek.reset();
    m_positionMs = 0;
    if (m_durationMs != 0) {
        m_durationMs = 0;
        emit durationChanged(0);
    }
    clearPicture();
    m_pictureHeld = false;
    // While the sound system is merely not loaded yet, the source waits as Loading instead;
    // attach() opens it.
    if (m_pipeline == nullptr && SoundSystem::state() == SoundSystem::State::Missing) {
        setStatus(source.isEmpty() ? Status::NoMedia : Status::Invalid);
        if (!source.isEmpty()) emit errorOccurred();
        return;
    }
    setStatus(source.isEmpty() ? Status::NoMedia : Status::Loading);
    openSource();
}

void MediaPipeline::setShowsPictures(bool on) {
    if (m_pictures == on) return;
    m_pictures = on;
    // Without a pipeline the choice is only stored, and the later open passes it on.
    if (m_source.isEmpty() || m_pipeline == nullptr) return;
    // The media is opened again with or without its pictures, where it stood.
    const qint64 at = m_positionMs;
    const PlayState state = m_playState;
    setStatus(Status::Loading);
    openSource();
    if (at > 0 && sending()) m_pipeline->seek(at);
    if (state == PlayState::Playing && sending()) m_pipeline->play();
}

void MediaPipeline::play() {
    askRunning(PlayState::Playing);
}

void MediaPipeline::pause() {
    askRunning(PlayState::Paused);
}

void MediaPipeline::askRunning(PlayState state) {
    if (m_source.isEmpty()) return;
    m_playState = state;
    m_pictureHeld = false;
    // Ended media plays, or waits paused, from its start.
    if (m_status == Status::Ended) m_positionMs = 0;
    if (!sending()) return;
    if (state == PlayState::Playing)
        m_pipeline->play();
    else
        m_pipeline->pause();
}

void MediaPipeline::stop() {
    if (m_source.isEmpty()) return;
    m_playState = PlayState::Stopped;
    m_positionMs = 0;
    m_heldSeek.reset();
    clearPicture();
    // Pictures stamped before the stop fall to m_picturesFrom; this flag holds back those that
    // come after it.
    m_pictureHeld = true;
    if (sending()) {
        m_picturesFrom = m_sent;
        m_pipeline->stop();
    }
}

void MediaPipeline::setPosition(qint64 milliseconds) {
    if (m_source.isEmpty()) return;
    m_positionMs = std::max<qint64>(0, milliseconds);
    m_pictureHeld = false;
    // A seek takes ended media away from its end, paused where it was sought to.
    if (m_status == Status::Ended) setStatus(Status::Loaded);
    // Only the latest early seek is kept.
    if (sending())
        m_pipeline->seek(m_positionMs);
    else
        m_heldSeek = m_positionMs;
}

void MediaPipeline::setVolume(float linear) {
    m_volume = std::clamp(linear, 0.0f, 1.0f);
    if (sending()) m_pipeline->setVolume(m_volume);
}

void MediaPipeline::setStatus(Status status) {
    if (m_status == status) return;
    m_status = status;
    emit statusChanged(status);
}

void MediaPipeline::clearPicture() {
    emit pictureChanged(QVideoFrame());
}

void MediaPipeline::news(void* context) {
    // Any thread: the window's thread is told once, however much news comes meanwhile.
    auto* self = static_cast<MediaPipeline*>(context);
    if (self->m_newsPosted.exchange(true)) return;
    QMetaObject::invokeMethod(self, &MediaPipeline::onNews, Qt::QueuedConnection);
}

void MediaPipeline::onNews() {
    // Cleared before reading, so news that arrives meanwhile posts another call instead of being
    // lost.
    m_newsPosted.store(false);
    if (m_pipeline == nullptr) return;
    takeReport();
    m_pipeline->takePicture(
        [](void* self, const PlaybackPicture& picture) {
            static_cast<MediaPipeline*>(self)->receivePicture(picture);
        },
        this);
}

void MediaPipeline::takeReport() {
    const PlaybackReport report = m_pipeline->report();
    // A report from before the last request says nothing of what that request did.
    if (report.carriedOut != m_sent) return;
    // With m_sent at 5, a report stamped 4 was dropped above, so a position just sought is not
    // overwritten by an older one.
    m_positionMs = report.positionMs;
    if (report.durationMs != m_durationMs) {
        m_durationMs = report.durationMs;
        emit durationChanged(m_durationMs);
    }
    const bool failed = report.errors != m_errors;
    m_errors = report.errors;
    // Set before the status signal, so a listener told of the end already finds playState()
    // Stopped.
    if (report.status == Status::Ended) m_playState = PlayState::Stopped;
    setStatus(report.status);
    // Sent last, when position, length and status are all up to date.
    if (failed) emit errorOccurred();
}

void MediaPipeline::receivePicture(const PlaybackPicture& picture) {
    if (picture.carriedOut < m_picturesFrom || m_pictureHeld) return;
    const QVideoFrame frame = PlaybackFrame::copy(picture);
    // A picture that could not be copied leaves the previous one showing.
    if (frame.isValid()) emit pictureChanged(frame);
}

} // namespace korvane
