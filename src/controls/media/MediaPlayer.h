#pragma once

#include "controls/media/MediaPlayerEvents.h"
#include "toolkit/Control.h"
#include "toolkit/MediaPipeline.h"
#include "toolkit/Timer.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace korvane {

class PropertyBag;
class VideoArea;

// The one video and sound player of the runtime. Hosts set FileName and call PlayAMovie; the
// player reports start, progress, pause, stop and the end through its events and shows the
// video inside itself. The media pipeline carries everything out on a thread of its own, so
// nothing here ever waits for the media.
class MediaPlayer : public Control {
    Q_OBJECT
  public:
    enum class State { Empty, Playing, Paused, Stopped, Finished };

    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    MediaPlayerEvents& playerEvents() { return m_events; }

    bool VideoRun() const { return m_playing; }
    void setVideoRun(bool on);
    const QString& FileName() const { return m_fileName; }
    void setFileName(const QString& name);
    double FileLength() const { return m_fileLength; }
    void setFileLength(double seconds);
    double StartPosition() const { return m_startPosition; }
    void setStartPosition(double seconds);
    // While the media plays, the live position (which is stored); otherwise 0.
    double CurrentPosition();
    void setCurrentPosition(double seconds);
    // The position of the open media whether it plays or is paused; 0 when it is stopped,
    // finished or nothing is open. Hosts that hand a paused movie on use this one.
    double heldPosition() const;

    void PlayAMovie();
    void ContinuePlay();
    void PauseAMovie();
    void StopAMovie();
    void MovieSeek(double seconds);
    // Hundredths of a decibel, -10000 (silence) to 0 (full); other values are refused.
    bool SetMediaVolume(int32_t value);
    // -10000 (left) to 10000 (right); kept, since the sound output here has no balance.
    bool SetMediaBalance(int32_t value);
    int32_t mediaVolume() const { return m_volume; }
    int32_t mediaBalance() const { return m_balance; }

    // 0 none, 1 single line: the video area's border and the player's own.
    int16_t BackStyle() const { return m_videoBorder; }
    bool setBackStyle(int16_t style);
    int16_t BorderStyle() const { return m_borderStyle; }
    bool setBorderStyle(int16_t style);

    // A duration as the player keeps it: seconds with two decimals, the hundredths rounded half
    // to even (90125 ms gives 90.12). Whole-number arithmetic keeps the halves exact.
    static double lengthFromMilliseconds(qint64 milliseconds);

    State state() const { return m_state; }
    // True once the open of the current file has failed (missing, unreadable or no decoder).
    bool openFailed() const { return m_openFailed; }
    // True while the open of the current file is still under way.
    bool opening() const { return m_opening; }
    // True from the moment playing media reaches its end until the next state tick reports it.
    bool endReached() const { return m_endSeen; }
    bool stateTimerEnabled() const { return m_stateTimer.Enabled(); }
    VideoArea* videoArea() const;

    // The state timer's tick: notices the end, or reads the position and reports progress.
    void onStateTimer();

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void openMovie(const QString& name);
    void closeMovie();
    void stopPlayback();
    void placeVideo();
    double mediaPosition() const;
    void onMediaStatus(MediaPipeline::Status status);
    void onDuration(qint64 milliseconds);
    void raise(const std::function<void(bool)>& handler, bool value);

    // The media pipeline and its sound output, made with the first media the player opens: the
    // sound system is loaded with the first sound a disc plays, never for a page that plays none.
    MediaPipeline& pipeline();
    qint64 pipelinePosition() const { return m_player ? m_player->position() : 0; }
    bool hasSource() const { return m_player && !m_player->source().isEmpty(); }

    std::unique_ptr<MediaPipeline> m_player;
    VideoArea* m_video;
    Timer m_stateTimer;
    MediaPlayerEvents m_events;
    State m_state = State::Empty;
    QString m_fileName;
    double m_fileLength = 0;
    double m_startPosition = 0;
    double m_currentPosition = 0;
    bool m_playing = false;
    bool m_endSeen = false;
    bool m_openFailed = false;
    bool m_opening = false;
    int32_t m_volume = 0;
    int32_t m_balance = 0;
    int16_t m_videoBorder = 0;
    int16_t m_borderStyle = 1;
};

} // namespace korvane
