#pragma once

#include "graphics/Picture.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace korvane {

// The persistent image of a window or picture box: the back colour, the Picture at the top left
// and everything drawn on it since the last Cls. What Point reads and what the widget paints.
// Drawing always lands here, so it survives repaints whether or not AutoRedraw is set.
class DrawingSurface {
  public:
    const QImage& image() const { return m_image; }
    void resize(const QSize& pixels);
    void setBackColor(const QColor& colour);
    void setPicture(const Picture& picture);
    const Picture& picture() const { return m_picture; }

    // Back colour and Picture again; the drawings are gone.
    void Cls();
    // Draws (part of) a picture in pixels: source rectangle of the picture (empty: all of it)
    // stretched into the target rectangle (empty size: the source's size).
    bool PaintPicture(const QImage& picture, const QRect& target, const QRect& source = {});
    // Covers the whole image with copies of the picture from the top-left corner, in one
    // pattern fill rather than a drawing for every copy.
    bool tile(const QImage& picture);
    // The colour of a pixel as 0x00BBGGRR; -1 outside the surface.
    int32_t Point(int x, int y) const;

  private:
    void paintBackground(QImage& image) const;

    QImage m_image;
    QColor m_backColor = Qt::white;
    Picture m_picture;
    QImage m_pictureImage;
    // The picture tiled over the surface since the last Cls: a surface that grows (a window
    // maximised after its page was drawn) tiles it over the new area too.
    QImage m_tile;
};

} // namespace korvane
