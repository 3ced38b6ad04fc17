#pragma once

#include <QSize>
#include <QVideoFrameFormat>

class QVideoFrame;

namespace korvane {

// The planes a picture of a video frame layout takes in memory: for each, the bytes of one row
// and how many rows it has. Colour planes subsampled by two hold half the columns and rows,
// rounded up: the last column or row of an odd-sized picture has samples of its own. The one
// rule for the frames the media pipeline fills and for the reader that shows them.
class FramePlanes {
  public:
    struct Plane {
        qint64 rowBytes = 0;
        int rows = 0;
    };

    // The planes of `format` at `size`; none for a layout not described here or an empty size.
    FramePlanes(QVideoFrameFormat::PixelFormat format, QSize size);

    int count() const { return m_count; }
    const Plane& plane(int index) const { return m_planes[index]; }

    // Whether `bytes` bytes whose rows lie `stride` bytes apart hold plane `index` whole.
    bool fits(int index, qint64 stride, qint64 bytes) const;
    // Whether the planes of a mapped frame hold these planes whole.
    bool fitIn(const QVideoFrame& mapped) const;

  private:
    int m_count = 0;
    Plane m_planes[3];
};

} // namespace korvane
