#pragma once

#include "toolkit/Control.h"
#include "toolkit/MediaPipeline.h"

#include <QStringList>

#include <cstdint>
#include <memory>

class QMenu;
class QToolButton;
class QWidget;

namespace korvane {

class VideoArea;

// A page's media-player object: plays an address or a file with its own transport bar, as the
// project's player records and the "loadwmp" action drive it (URL, play, pause, stop, next,
// previous, full screen, stretch, context menu, interface mode, auto start and play count).
class EmbeddedMediaPlayer : public Control {
    Q_OBJECT
  public:
    explicit EmbeddedMediaPlayer(QWidget* parent = nullptr);
    ~EmbeddedMediaPlayer() override;

    // The media's address or file, or a play-list file whose entries play one after another;
    // setting it loads the first and, with autoStart, plays it. "" loads nothing.
    const QString& URL() const { return m_url; }
    void setURL(const QString& url);
    bool stretchToFit() const { return m_stretch; }
    void setStretchToFit(bool on);
    bool enableContextMenu() const { return m_contextMenu; }
    void setEnableContextMenu(bool on) { m_contextMenu = on; }
    // "full" and "mini" show the transport bar, "none" hides it, "invisible" hides the player.
    const QString& uiMode() const { return m_uiMode; }
    void setUiMode(const QString& mode);
    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool on) { m_autoStart = on; }
    // How many times the play list plays through; below 1 counts as 1.
    int32_t playCount() const { return m_playCount; }
    void setPlayCount(int32_t count) { m_playCount = count; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);

    void play();
    void pause();
    void stop();
    // The play list is the entries of a play-list file given as the address, or the address
    // alone. These make the following or the preceding entry current (the first after the last,
    // the last before the first) and play it when the player was playing; with one entry there
    // is no other track and nothing changes. An entry that cannot be played (a missing file, one
    // no decoder reads) is passed over in the same direction, and so on until one plays; when
    // none can, the player stops on the last one tried.
    void next();
    void previous();
    // The entries of the play list and the current one (0-based).
    const QStringList& tracks() const { return m_tracks; }
    int currentTrack() const { return m_track; }
    // What the player has loaded, and where it stands in it.
    QUrl source() const { return m_player ? m_player->source() : QUrl(); }
    qint64 positionMs() const { return m_player ? m_player->position() : 0; }
    // Whether the media pipeline is made: it is made with the first entry that is loaded.
    bool hasPipeline() const { return m_player != nullptr; }
    // Whether the pipeline decodes the movie's pictures: from the first play on.
    bool decodesPictures() const { return m_player && m_player->showsPictures(); }
    // How far the pipeline has come with the current entry (no media before the first load).
    MediaPipeline::Status mediaStatus() const {
        return m_player ? m_player->status() : MediaPipeline::Status::NoMedia;
    }

    bool isPlaying() const;
    int timesPlayed() const { return m_timesPlayed; }
    // True once no entry of the play list could be opened (missing, unreadable or no decoder).
    bool openFailed() const { return m_openFailed; }
    QWidget* transportBar() const { return m_bar; }
    VideoArea* videoArea() const { return m_video; }

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void placeChildren();
    void onStatus(MediaPipeline::Status status);
    // Loads entry `track` of the play list and plays it when asked to; an entry that cannot be
    // opened is passed over in the direction of `by` (the list's own order when 0: the entry is
    // taken as played through).
    void loadTrack(int track, bool playIt, int by = 0);
    void step(int by);
    // What follows the end of the current entry: the next one, or the list again while plays
    // remain.
    void playOn();
    // The current entry cannot be played: noted once per load, and passed over.
    void entryFailed();
    // The entry after the current one in the walk's direction is tried.
    void passOver();
    // The media pipeline with its sound output, made when first asked for.
    MediaPipeline& pipeline();
    // Gives the pipeline the picture's output, when it has none yet: at the first play, so that
    // a player that never plays makes no video output (a page may hold hundreds of them).
    void joinPicture();
    // Stops the pipeline, when there is one.
    void stopPipeline();

    // Made with the first entry that is loaded, with its sound output: a page may hold hundreds
    // of players that never load anything, and the first loads the sound system. The
    // sound output joins before any source, as the pipeline cannot take one while it holds one.
    std::unique_ptr<MediaPipeline> m_player;
    VideoArea* m_video;
    QWidget* m_bar;
    QString m_url;
    QStringList m_tracks;
    int m_track = 0;
    QString m_uiMode = QStringLiteral("full");
    bool m_stretch = false;
    bool m_contextMenu = true;
    bool m_autoStart = true;
    bool m_fullScreen = false;
    bool m_openFailed = false;
    int32_t m_playCount = 1;
    int m_timesPlayed = 0;
    // Whether the player is to play: set by play and by a load that plays, cleared by pause,
    // stop and the list's last end. A step plays the entry it lands on when it is set.
    bool m_wantsPlay = false;
    // The walk through the list that loaded the current entry: its direction (0 for the list's
    // own order) and how many entries in a row it has found that cannot be played. A failure is
    // taken once per load.
    int m_walk = 0;
    int m_failedInRow = 0;
    bool m_loadFailed = false;
    // Counts loads, so that a failure noticed for one load is not taken for a later one.
    quint64 m_loads = 0;
};

} // namespace korvane
