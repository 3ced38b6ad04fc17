#include "toolkit/PlaybackFrame.h"

#include <algorithm>
#include <cstring>

namespace korvane {

QVideoFrameFormat::PixelFormat PlaybackFrame::layout(const char* name) {
    using F = QVideoFrameFormat;
    static const struct {
        const char* name;
        F::PixelFormat format;
    } layouts[] = {
        {"I420", F::Format_YUV420P},  {"YV12", F::Format_YV12},     {"Y42B", F::Format_YUV422P},
        {"NV12", F::Format_NV12},     {"NV21", F::Format_NV21},     {"YUY2", F::Format_YUYV},
        {"UYVY", F::Format_UYVY},     {"BGRx", F::Format_BGRX8888}, {"BGRA", F::Format_BGRA8888},
        {"RGBx", F::Format_RGBX8888}, {"RGBA", F::Format_RGBA8888}, {"xRGB", F::Format_XRGB8888},
        {"ARGB", F::Format_ARGB8888}, {"xBGR", F::Format_XBGR8888}, {"ABGR", F::Format_ABGR8888},
        {"GRAY8", F::Format_Y8}};
    if (name == nullptr) return F::Format_Invalid;
    for (const auto& layout : layouts)
        if (std::strcmp(layout.name, name) == 0) return layout.format;
    return F::Format_Invalid;
}

QVideoFrame PlaybackFrame::copy(const PlaybackPicture& picture) {
    const QVideoFrameFormat::PixelFormat pixels = layout(picture.layout);
    if (pixels == QVideoFrameFormat::Format_Invalid || picture.width <= 0 || picture.height <= 0)
        return {};
    QVideoFrameFormat format(QSize(picture.width, picture.height), pixels);
    format.setColorRange(picture.fullRange ? QVideoFrameFormat::ColorRange_Full
                                           : QVideoFrameFormat::ColorRange_Video);
    format.setColorSpace(picture.highDefinitionColours ? QVideoFrameFormat::ColorSpace_BT709
                                                       : QVideoFrameFormat::ColorSpace_BT601);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly)) return {};
    bool whole = frame.planeCount() == picture.planeCount;
    for (int plane = 0; whole && plane < picture.planeCount; ++plane) {
        const int toStride = frame.bytesPerLine(plane);
        const int fromStride = picture.strides[plane];
        if (toStride <= 0 || fromStride <= 0 || picture.planes[plane] == nullptr) {
            whole = false;
            break;
        }
        const int rows = frame.mappedBytes(plane) / toStride;
        // A plane with fewer rows than the frame's is short: the picture is not shown.
        if (picture.planeRows[plane] < rows) {
            whole = false;
            break;
        }
        const int bytes = std::min(toStride, fromStride);
        uchar* to = frame.bits(plane);
        const uint8_t* from = picture.planes[plane];
        for (int row = 0; row < rows; ++row)
            std::memcpy(to + qsizetype(row) * toStride, from + qsizetype(row) * fromStride,
                        size_t(bytes));
    }
    frame.unmap();
    if (!whole) return {};
    frame.setStartTime(picture.timeUs);
    return frame;
}

} // namespace korvane
