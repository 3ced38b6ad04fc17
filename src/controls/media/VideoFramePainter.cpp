#include "controls/media/VideoFramePainter.h"

#include "controls/media/OpaquePixelTarget.h"
#include "controls/media/YuvRowConverter.h"

#include <QPainter>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace korvane {

namespace {

// Whether a plane of `rows` rows of `width` bytes each, `stride` bytes apart, lies within
// `mapped` bytes.
bool planeFits(int width, int rows, int stride, int mapped) {
    if (stride < width || rows <= 0) return false;
    return qint64(stride) * (rows - 1) + width <= qint64(mapped);
}

} // namespace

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

bool VideoFramePainter::convertYuv420(const QVideoFrame& frame, QImage& into, const QRect& picture,
                                      const QRegion& clip) {
    const auto format = frame.pixelFormat();
    const bool semiPlanar =
        format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    const int width = frame.width();
    const int height = frame.height();
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    if (frame.planeCount() < (semiPlanar ? 2 : 3)) return false;
    if (!planeFits(width, height, frame.bytesPerLine(0), frame.mappedBytes(0))) return false;
    const int chromaBytes = semiPlanar ? 2 * chromaWidth : chromaWidth;
    for (int plane = 1; plane < (semiPlanar ? 2 : 3); ++plane)
        if (!planeFits(chromaBytes, chromaHeight, frame.bytesPerLine(plane),
                       frame.mappedBytes(plane)))
            return false;

    prepare(frame.size(), picture.size());
    const YuvRowConverter converter(frame.surfaceFormat());
    const uchar* lumaPlane = frame.bits(0);
    const int lumaStride = frame.bytesPerLine(0);
    // Where U and V sit: their planes, the step between two samples of a row, and row strides.
    const uchar* uPlane = frame.bits(1);
    const uchar* vPlane = semiPlanar ? frame.bits(1) : frame.bits(2);
    int uStride = frame.bytesPerLine(1);
    int vStride = semiPlanar ? uStride : frame.bytesPerLine(2);
    const int step = semiPlanar ? 2 : 1;
    if (format == QVideoFrameFormat::Format_NV12) vPlane += 1;
    if (format == QVideoFrameFormat::Format_NV21) uPlane += 1;
    if (format == QVideoFrameFormat::Format_YV12) {
        std::swap(uPlane, vPlane);
        std::swap(uStride, vStride);
    }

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
            const uchar* luma = lumaPlane + qint64(row) * lumaStride;
            const uchar* us = uPlane + qint64(row / 2) * uStride;
            const uchar* vs = vPlane + qint64(row / 2) * vStride;
            if (inPlace) {
                converter.convert(luma, us, vs, step, out, width);
                continue;
            }
            if (row != rowAside) {
                converter.convert(luma, us, vs, step, m_row.data(), width);
                rowAside = row;
            }
            copyColumns(out, first, count);
        }
    }
    return true;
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
    if (target.isEmpty() || !frame.isValid()) return false;
    const QVideoFrameFormat surface = frame.surfaceFormat();
    if (frame.mirrored() || surface.isMirrored() ||
        frame.rotationAngle() != QVideoFrame::Rotation0 ||
        surface.scanLineDirection() != QVideoFrameFormat::TopToBottom)
        return false;
    const auto format = frame.pixelFormat();
    const QImage::Format rgb = QVideoFrameFormat::imageFormatFromPixelFormat(format);
    const bool yuv =
        format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12 ||
        format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    if (rgb == QImage::Format_Invalid && !yuv) return false;
    if (!frame.map(QVideoFrame::ReadOnly)) return false;
    bool drawn = false;
    if (yuv) {
        // Straight into the painter's pixels where that draws the same, saving a copy of every
        // frame; otherwise through the kept picture.
        const OpaquePixelTarget direct(painter);
        if (direct.isValid()) {
            drawn = convertYuv420(frame, direct.image(), target.translated(direct.offset()),
                                  direct.clip());
            if (drawn) m_image = QImage();
        } else {
            if (m_image.size() != target.size())
                m_image = QImage(target.size(), QImage::Format_RGB32);
            drawn = convertYuv420(frame, m_image, m_image.rect(), QRegion(m_image.rect()));
            if (drawn) painter.drawImage(target.topLeft(), m_image);
        }
    } else if (planeFits(frame.width() * (QImage::toPixelFormat(rgb).bitsPerPixel() / 8),
                         frame.height(), frame.bytesPerLine(0), frame.mappedBytes(0))) {
        // The mapped pixels are drawn as they are; the image does not outlive the mapping.
        const QImage pixels(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0),
                            rgb);
        painter.drawImage(target, pixels);
        drawn = true;
    }
    frame.unmap();
    return drawn;
}

} // namespace korvane
