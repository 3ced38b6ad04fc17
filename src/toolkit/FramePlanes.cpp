#include "toolkit/FramePlanes.h"

#include <QVideoFrame>

namespace korvane {

FramePlanes::FramePlanes(QVideoFrameFormat::PixelFormat format, QSize size) {
    using F = QVideoFrameFormat;
    if (size.isEmpty()) return;
    const qint64 width = size.width();
    const int height = size.height();
    const qint64 halfWidth = (width + 1) / 2;
    const int halfHeight = height / 2 + height % 2;
    // A luma (or only) plane of `lumaBytes` bytes a pixel, and `colours` planes of `chromaBytes`
    // a sample of half the columns and `chromaRows` rows.
    const auto set = [&](qint64 lumaBytes, int colours, qint64 chromaBytes, int chromaRows) {
        m_count = 1 + colours;
        m_planes[0] = {lumaBytes * width, height};
        for (int plane = 1; plane <= colours; ++plane)
            m_planes[plane] = {chromaBytes * halfWidth, chromaRows};
    };
    switch (format) {
    case F::Format_YUV420P:
    case F::Format_YV12:
        set(1, 2, 1, halfHeight);
        break;
    case F::Format_YUV422P:
        set(1, 2, 1, height);
        break;
    case F::Format_NV12:
    case F::Format_NV21:
        set(1, 1, 2, halfHeight);
        break;
    case F::Format_P010:
    case F::Format_P016:
        set(2, 1, 4, halfHeight);
        break;
    case F::Format_YUYV:
    case F::Format_UYVY:
        // Two pixels in four bytes; the last of an odd width fills a group of its own.
        m_count = 1;
        m_planes[0] = {4 * halfWidth, height};
        break;
    case F::Format_Y8:
        set(1, 0, 0, 0);
        break;
    case F::Format_Y16:
        set(2, 0, 0, 0);
        break;
    case F::Format_AYUV:
    case F::Format_AYUV_Premultiplied:
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:
        set(4, 0, 0, 0);
        break;
    default:
        break;
    }
}

bool FramePlanes::fits(int index, qint64 stride, qint64 bytes) const {
    if (index < 0 || index >= m_count) return false;
    const Plane& plane = m_planes[index];
    if (plane.rows <= 0 || stride < plane.rowBytes) return false;
    // The last row needs its own bytes only, not the padding after them.
    return stride * (plane.rows - 1) + plane.rowBytes <= bytes;
}

bool FramePlanes::fitIn(const QVideoFrame& mapped) const {
    if (m_count == 0 || mapped.planeCount() < m_count) return false;
    for (int plane = 0; plane < m_count; ++plane)
        if (mapped.bits(plane) == nullptr ||
            !fits(plane, mapped.bytesPerLine(plane), mapped.mappedBytes(plane)))
            return false;
    return true;
}

} // namespace korvane
