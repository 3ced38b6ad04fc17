#pragma once

#include "toolkit/Control.h"

#include <QMediaPlayer>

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

    // The media's address or file; setting it loads it and, with autoStart, plays it. "" loads
    // nothing.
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
    // How many times the media plays through; below 1 counts as 1.
    int32_t playCount() const { return m_playCount; }
    void setPlayCount(int32_t count) { m_playCount = count; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);

    void play();
    void pause();
    void stop();
    // One item is loaded at a time: there is no other track to go to.
    void next() {}
    void previous() {}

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

    QMediaPlayer m_player;
    QAudioOutput* m_audio;
    VideoArea* m_video;
    QWidget* m_bar;
    QString m_url;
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
