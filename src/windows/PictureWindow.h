#pragma once

#include <QImage>
#include <QWidget>

namespace korvane {

// One picture in a borderless window exactly as large as the picture; the first click closes
// the window. Showing another picture while it is open resizes it in place.
class PictureWindow : public QWidget {
    Q_OBJECT
  public:
    // The size of the empty picture, before any picture was loaded (pixels).
    static constexpr QSize kEmptySize{81, 57};

    explicit PictureWindow(QWidget* parent = nullptr);

    // Loads the picture file and sizes the window to it, then shows the window (not modal). A
    // file that cannot be loaded leaves the previous picture, and the window still shows.
    // Returns whether the picture loaded.
    bool showPicture(const QString& path);
    const QImage& picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage m_picture;
    bool m_placed = false;
};

} // namespace korvane
