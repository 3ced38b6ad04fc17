#pragma once

#include "toolkit/Control.h"
#include "toolkit/DrawingSurface.h"

#include <cstdint>

namespace korvane {

// The standard picture box: a back colour, a Picture at the top left and a persistent image
// that PaintPicture draws on and Point reads. Coordinates are twips.
class PictureBox : public Control {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    const Picture& picture() const { return m_surface.picture(); }
    void setPicture(const Picture& picture);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    // 0 none, 1 fixed single.
    int16_t BorderStyle() const { return m_borderStyle; }
    bool setBorderStyle(int16_t style);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);

    void Cls();
    // Draws a picture at (x, y), optionally stretched to width and height, optionally only the
    // part (sourceX, sourceY, sourceWidth, sourceHeight) of it; all in twips.
    bool PaintPicture(const Picture& picture, float x, float y, float width = 0, float height = 0,
                      float sourceX = 0, float sourceY = 0, float sourceWidth = 0,
                      float sourceHeight = 0);
    // The colour drawn at (x, y) as 0x00BBGGRR, -1 outside.
    int32_t Point(float x, float y) const;
    const QImage& image() const { return surface().image(); }

    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The surface follows the widget's size, also while the widget is hidden and receives no
    // resize events.
    DrawingSurface& surface() const;

    mutable DrawingSurface m_surface;
    bool m_autoRedraw = false;
    int16_t m_borderStyle = 1;
    int32_t m_backColor = int32_t(0x8000000F);
};

} // namespace korvane
