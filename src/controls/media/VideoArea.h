#pragma once

#include "controls/media/VideoFramePainter.h"

#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

namespace korvane {

// The picture of a player: an ordinary child widget that paints the newest frame stretched over
// itself, black before the first frame and after the last. It is drawn like any other widget of
// the page, so objects stacked above it (labels loaded after the movie, the position slider) stay
// visible; a video output with a window of its own would cover them.
class VideoArea : public QWidget {
    Q_OBJECT
  public:
    explicit VideoArea(QWidget* parent = nullptr);

    // Where the player delivers its frames; made when a player first asks for it, so that a page
    // of players that never play makes none.
    QVideoSink* videoSink();
    // The frame shown now (invalid when none).
    const QVideoFrame& currentFrame() const { return m_frame; }

    // How the frame fills the area: stretched over it (the default) or whole, with black bars.
    Qt::AspectRatioMode aspectRatioMode() const { return m_aspect; }
    void setAspectRatioMode(Qt::AspectRatioMode mode);

    // Shows the picture alone over the whole screen, or back in its place; Escape ends it.
    void setFullScreen(bool on);

  signals:
    void fullScreenChanged(bool on);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void onFrame(const QVideoFrame& frame);
    QRect pictureRect() const;

    QVideoSink* m_sink = nullptr;
    QVideoFrame m_frame;
    VideoFramePainter m_painter;
    Qt::AspectRatioMode m_aspect = Qt::IgnoreAspectRatio;
    QRect m_placeBeforeFullScreen;
};

} // namespace korvane
