#pragma once

#include "toolkit/Control.h"

#include <QMediaPlayer>
#include <QStringList>

#include <cstdint>

class QAudioOutput;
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
    // is no other track and nothing changes.
    void next();
    void previous();
    // The entries of the play list and the current one (0-based).
    const QStringList& tracks() const { return m_tracks; }
    int currentTrack() const { return m_track; }
    // What the player has loaded, and where it stands in it.
    QUrl source() const { return m_player.source(); }
    qint64 positionMs() const { return m_player.position(); }

    bool isPlaying() const;
    int timesPlayed() const { return m_timesPlayed; }
    bool openFailed() const { return m_openFailed; }
    QWidget* transportBar() const { return m_bar; }
    VideoArea* videoArea() const { return m_video; }

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void placeChildren();
    void onStatus(QMediaPlayer::MediaStatus status);
    // Loads entry `track` of the play list and plays it when asked to.
    void loadTrack(int track, bool playIt);
    void step(int by);

    QMediaPlayer m_player;
    QAudioOutput* m_audio;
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
};

} // namespace korvane
