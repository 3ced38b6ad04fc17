#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

class QPainter;

namespace korvane {

// The picture a painter draws into, when opaque pixels may be written into it directly with the
// same result as drawing them: a 32-bit picture of its own (not shared with a copy), drawn
// without scaling, turning, partial opacity or a blending mode that changes opaque pixels. A
// widget's painter usually draws this way into its window's backing store.
class OpaquePixelTarget {
  public:
    // The target of `painter`, or an invalid one (drawing must then go through the painter).
    explicit OpaquePixelTarget(QPainter& painter);

    bool isValid() const { return m_image != nullptr; }
    QImage& image() const { return *m_image; }
    // Where the painter's origin lies in the picture.
    QPoint offset() const { return m_offset; }
    // The part of the picture the painter may change, in the picture's pixels.
    const QRegion& clip() const { return m_clip; }

  private:
    QImage* m_image = nullptr;
    QPoint m_offset;
    QRegion m_clip;
};

} // namespace korvane
