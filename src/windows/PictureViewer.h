#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace korvane {

class PushButton;

// A picture in a window of its own, zoomed in and out in steps that keep its proportions,
// returned to its natural size, and moved with the arrow keys. Positions and sizes of the
// picture's frame are twips of the window's client area.
class PictureViewer : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kZoomStep = 100;
    static constexpr double kPanStep = 50;

    explicit PictureViewer(QWidget* parent = nullptr);

    // Loads the picture and shows the window. With the picture stretched (after a zoom) it is
    // drawn into the current frame; otherwise the frame takes its natural size. A file that
    // cannot be loaded leaves the picture as it was.
    bool showPicture(const QString& path);

    // Each side of the frame changes by 100 twips times the ratio of the sides, the shorter by
    // 100: a square keeps its size. A side that would become negative keeps its value, and a
    // side of 0 leaves the other as it is. The frame is centred afterwards.
    void zoomIn();
    void zoomOut();
    void actualSize();
    void panUp() {
        m_frame.translate(0, -kPanStep);
        update();
    }
    void panDown() {
        m_frame.translate(0, kPanStep);
        update();
    }
    void panLeft() {
        m_frame.translate(-kPanStep, 0);
        update();
    }
    void panRight() {
        m_frame.translate(kPanStep, 0);
        update();
    }
    // Centres the frame on the window's outer size.
    void centre();

    const QRectF& frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }
    bool stretched() const { return m_stretch; }
    const QImage& picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void zoom(double sign);
    void naturalSize();

    QImage m_picture;
    QRectF m_frame{2520, 2880, 3255, 2415};
    bool m_stretch = false;
};

} // namespace korvane
