#include "controls/media/VideoFramePainter.h"

#include "controls/media/OpaquePixelTarget.h"

#include <QPainter>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace korvane {

void VideoFramePainter::prepare(QSize source, QSize size) {
    if (m_source == source && int(m_columns.size()) == size.width() &&
        int(m_rows.size()) == size.height())
        return;
    m_source = source;
    // Nearest sample at the centre of each target pixel.
    m_columns.resize(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        m_columns[size_t(x)] = int((qint64(2 * x + 1) * source.width()) / (2 * size.width()));
    m_runs.resize(m_columns.size());
    for (int x = size.width() - 1; x >= 0; --x) {
        const bool next =
            x + 1 < size.width() && m_columns[size_t(x + 1)] == m_columns[size_t(x)] + 1;
        m_runs[size_t(x)] = next ? m_runs[size_t(x + 1)] + 1 : 1;
    }
    m_rows.resize(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        m_rows[size_t(y)] = int((qint64(2 * y + 1) * source.height()) / (2 * size.height()));
}

void VideoFramePainter::convertRows(QSize source, QImage& into, const QRect& picture,
                                    const QRegion& clip) {
    prepare(source, picture.size());
    const int width = source.width();
    // Whole rows of a picture as wide as the frame are converted in place; other rows take
    // their columns from a frame row converted aside, once for all the rows and parts that use
    // it. A picture row that repeats the frame row of the one above it is copied.
    m_row.resize(size_t(width));
    int rowAside = -1;
    uchar* bits = into.bits();
    const qsizetype stride = into.bytesPerLine();
    for (const QRect& part : clip.intersected(picture)) {
        const int first = part.left() - picture.left();
        const int count = part.width();
        const bool inPlace = first == 0 && count == width && picture.width() == width;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const int row = m_rows[size_t(y - picture.top())];
            auto* out = reinterpret_cast<QRgb*>(bits + y * stride) + part.left();
            if (y > part.top() && row == m_rows[size_t(y - 1 - picture.top())]) {
                std::memcpy(out, reinterpret_cast<QRgb*>(bits + (y - 1) * stride) + part.left(),
                            size_t(count) * sizeof(QRgb));
                continue;
            }
            if (inPlace) {
                m_frameRows.convert(row, out);
                continue;
            }
            if (row != rowAside) {
                m_frameRows.convert(row, m_row.data());
                rowAside = row;
            }
            copyColumns(out, first, count);
        }
    }
}

void VideoFramePainter::copyColumns(QRgb* out, int first, int count) const {
    const QRgb* converted = m_row.data();
    const int* columnOf = m_columns.data();
    const int* runs = m_runs.data();
    // A picture a little narrower or wider than the frame takes long runs of neighbouring
    // frame columns, which are copied whole.
    constexpr int kWholeRun = 8;
    for (int x = 0; x < count;) {
        const int column = first + x;
        const int run = std::min(runs[column], count - x);
        if (run >= kWholeRun) {
            std::memcpy(out + x, converted + columnOf[column], size_t(run) * sizeof(QRgb));
            x += run;
        } else {
            out[x++] = converted[columnOf[column]];
        }
    }
}

bool VideoFramePainter::paint(QPainter& painter, QVideoFrame& frame, const QRect& target) {
    if (target.isEmpty() || !frame.isValid() || !VideoFrameRows::reads(frame.pixelFormat()))
        return false;
    if (!frame.map(QVideoFrame::ReadOnly)) return false;
    const bool read = m_frameRows.open(frame);
    if (read) {
        const QVideoFrameFormat surface = frame.surfaceFormat();
        const bool flipped = surface.scanLineDirection() == QVideoFrameFormat::BottomToTop;
        const bool mirrored = frame.mirrored() || surface.isMirrored();
        const int angle = int(frame.rotationAngle());
        if (!flipped && !mirrored && angle == 0) {
            // Straight into the painter's pixels where that draws the same, saving a copy of
            // every frame; otherwise through the kept picture.
            const OpaquePixelTarget direct(painter);
            if (direct.isValid()) {
                convertRows(frame.size(), direct.image(), target.translated(direct.offset()),
                            direct.clip());
                m_image = QImage();
            } else {
                keepPicture(target.size());
                convertRows(frame.size(), m_image, m_image.rect(), QRegion(m_image.rect()));
                painter.drawImage(target.topLeft(), m_image);
            }
        } else {
            // The frame as it lies, at the size it takes before it is turned, then drawn turned
            // and mirrored about the target's centre.
            const QSize upright = angle % 180 != 0 ? target.size().transposed() : target.size();
            keepPicture(upright);
            convertRows(frame.size(), m_image, m_image.rect(), QRegion(m_image.rect()));
            painter.save();
            painter.translate(QRectF(target).center());
            painter.rotate(angle);
            painter.scale(mirrored ? -1 : 1, flipped ? -1 : 1);
            painter.drawImage(QPointF(-upright.width() / 2.0, -upright.height() / 2.0), m_image);
            painter.restore();
        }
    }
    frame.unmap();
    return read;
}

void VideoFramePainter::keepPicture(QSize size) {
    if (m_image.size() != size) m_image = QImage(size, QImage::Format_RGB32);
}

} // namespace korvane
