#pragma once

#include "controls/media/VideoFramePainter.h"

#include <QVideoFrame>
#include <QWidget>

namespace korvane {

// The picture of a player: an ordinary child widget that paints the newest frame stretched over
// itself, black before the first frame and after the last. It is drawn like any other widget of
// the page, so objects stacked above it (labels loaded after the movie, the position slider) stay
// visible; a video output with a window of its own would cover them.
class VideoArea : public QWidget {
    Q_OBJECT
  public:
    explicit VideoArea(QWidget* parent = nullptr);

    // Shows `frame` from now on; an invalid frame shows black.
    void showFrame(const QVideoFrame& frame);
    // The frame shown now (invalid when none).
    const QVideoFrame& currentFrame() const { return m_frame; }

    // How the frame fills the area: stretched over it (the default) or whole, with black bars.
    Qt::AspectRatioMode aspectRatioMode() const { return m_aspect; }
    void setAspectRatioMode(Qt::AspectRatioMode mode);

    // Shows the picture alone over the whole screen, or back in its place; Escape ends it.
    void setFullScreen(bool on);

  signals:
    void fullScreenChanged(bool on);
    void frameShown(const QVideoFrame& frame);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRect pictureRect() const;

    QVideoFrame m_frame;
    VideoFramePainter m_painter;
    Qt::AspectRatioMode m_aspect = Qt::IgnoreAspectRatio;
    QRect m_placeBeforeFullScreen;
};

} // namespace korvane
