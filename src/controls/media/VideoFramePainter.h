#pragma once

#include "controls/media/VideoFrameRows.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QVideoFrame>

#include <vector>

class QPainter;

namespace korvane {

// Draws video frames on the processor with as little work as a frame allows, whatever layout the
// media pipeline hands over (see VideoFrameRows): each frame is converted and scaled in one pass,
// straight into the painter's picture (a window's backing store) when writing there draws the
// same, otherwise into a picture of the target's size, which is kept from frame to frame so that
// playing allocates nothing per frame. A turned or mirrored frame is converted upright into that
// picture and drawn turned.
class VideoFramePainter {
  public:
    // Draws `frame` over `target`; false, having drawn nothing, when the frame is of a layout
    // this does not read (pixel formats that live outside memory, short planes).
    bool paint(QPainter& painter, QVideoFrame& frame, const QRect& target);

    // The picture the last frame was converted into when it was not written straight into the
    // painter's (null otherwise).
    const QImage& converted() const { return m_image; }

  private:
    // Converts the open frame, of `source` size, scaled over `picture` of `into`, writing only
    // the pixels in `clip`.
    void convertRows(QSize source, QImage& into, const QRect& picture, const QRegion& clip);
    void keepPicture(QSize size);
    void prepare(QSize source, QSize size);
    // Columns first .. first + count - 1 of the picture from the frame row converted aside.
    void copyColumns(QRgb* out, int first, int count) const;

    VideoFrameRows m_frameRows;
    QImage m_image;
    // For each column and row of the picture, the column and row of the frame it samples.
    std::vector<int> m_columns;
    std::vector<int> m_rows;
    // For each column of the picture, how many columns from it on take neighbouring frame
    // columns, itself included.
    std::vector<int> m_runs;
    // A frame row converted at the frame's width, when the picture's row is not a whole one.
    std::vector<QRgb> m_row;
    QSize m_source;
};

} // namespace korvane
