#pragma once

#include "windows/TitleBarButtons.h"
#include "windows/TitleBarLook.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>

namespace korvane {

// A drawn caption band that stands in for a window's own title bar: a gradient background by
// style, a caption with extrusion and outline, a picture at the left and minimise, maximise and
// close buttons. Pressing the left button on the band and moving drags the window that holds
// it. The buttons only report their click (the holder decides what happens); a hidden or
// disabled button does nothing, and a button acts only when the left button is pressed and
// released on it.
class TitleBar : public QWidget {
    Q_OBJECT
  public:
    explicit TitleBar(QWidget* parent = nullptr);

    const TitleBarLook& look() const { return m_look; }
    // Replaces every setting and repaints.
    void setLook(const TitleBarLook& look);

    // The checked settings. A style must fit 16 bits (false and unchanged otherwise); the cover
    // is held within above 0 and at most 10 (0 or less becomes 1); an icon style above 2 is 2.
    bool setStyle(int32_t style);
    void setBackColorCover(float cover);
    void setIconStyle(int32_t style);
    void setCaption(const QString& caption);

    const TitleBarButtons& buttons() const { return m_buttons; }
    // The window system carried out the latest drag of the band, and may still make its last
    // moves of the holding window after the release reached the bar.
    bool draggedByWindowSystem() const { return m_draggedByWindowSystem; }
    // The picture of the bar as last painted.
    const QImage& image() const { return m_image; }
    // Repaints the whole bar.
    void refresh();

  signals:
    void minimiseClicked();
    void maximiseClicked();
    void closeClicked();
    // The band was pressed and a drag of the holding window begins; released again.
    void dragStarted();
    void bandReleased();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // 0 close, 1 maximise, 2 minimise, -1 none: the shown and enabled button at a point.
    int buttonAt(const QPoint& point) const;
    void setHover(int button);
    // The drag the window system carried out is over: the band is released.
    void endHandedOverDrag();

    TitleBarLook m_look;
    TitleBarButtons m_buttons;
    QImage m_image;
    int m_hover = -1;
    int m_pressedButton = -1;
    bool m_bandPressed = false;
    bool m_dragging = false;
    // The window system moves the holding window while the button is held.
    bool m_handedOver = false;
    bool m_draggedByWindowSystem = false;
    QPoint m_dragOffset; // cursor position within the holding window while it is moved by hand
};

} // namespace korvane
