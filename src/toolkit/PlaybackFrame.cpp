#include "toolkit/PlaybackFrame.h"

#include "toolkit/FramePlanes.h"

#include <cstring>

namespace korvane {

namespace {

using F = QVideoFrameFormat;

QSize sizeOf(const PlaybackPicture& picture) {
    return QSize(picture.width, picture.height);
}

// Whether every plane of the picture holds the planes of its layout whole: nothing is read past
// a plane's end.
bool holds(const PlaybackPicture& picture, const FramePlanes& planes) {
    if (planes.count() == 0 || picture.planeCount != planes.count()) return false;
    for (int plane = 0; plane < planes.count(); ++plane) {
        const qint64 stride = picture.strides[plane];
        if (picture.planes[plane] == nullptr || picture.planeRows[plane] < 0 ||
            !planes.fits(plane, stride, stride * picture.planeRows[plane]))
            return false;
    }
    return true;
}

// Whether the video library's own memory frame of `pixels` lays a picture of `size` out whole.
// It lays the colour planes of planar 4:2:0 out for even heights only: at an odd height the
// last row of colour samples has no room, and a frame one row high divides by zero as it is
// mapped. Its other shortfalls show in the mapped frame's planes.
bool laidOutWhole(F::PixelFormat pixels, QSize size) {
    const bool planar420 = pixels == F::Format_YUV420P || pixels == F::Format_YV12;
    return !planar420 || size.height() % 2 == 0;
}

// A frame of `pixels` at the picture's size and with its colours, mapped for writing, whose
// planes hold `planes` whole; an invalid frame where there is none.
QVideoFrame writable(F::PixelFormat pixels, const PlaybackPicture& picture,
                     const FramePlanes& planes) {
    const QSize size = sizeOf(picture);
    if (!laidOutWhole(pixels, size)) return {};
    QVideoFrameFormat format(size, pixels);
    format.setColorRange(picture.fullRange ? F::ColorRange_Full : F::ColorRange_Video);
    format.setColorSpace(picture.highDefinitionColours ? F::ColorSpace_BT709 : F::ColorSpace_BT601);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly)) return {};
    if (planes.fitIn(frame)) return frame;
    frame.unmap();
    return {};
}

void copyPlanes(const PlaybackPicture& picture, const FramePlanes& planes, QVideoFrame& frame) {
    for (int plane = 0; plane < planes.count(); ++plane) {
        const qsizetype toStride = frame.bytesPerLine(plane);
        const qsizetype fromStride = picture.strides[plane];
        uchar* to = frame.bits(plane);
        const uint8_t* from = picture.planes[plane];
        for (int row = 0; row < planes.plane(plane).rows; ++row)
            std::memcpy(to + row * toStride, from + row * fromStride,
                        size_t(planes.plane(plane).rowBytes));
    }
}

// Where the colour samples of a planar or semi-planar 8-bit picture lie: the first U and V
// sample of its first row, the bytes from one sample to the next in a row, and the picture rows
// each row of samples serves.
struct ColourSamples {
    int uPlane = 1;
    int vPlane = 2;
    int uAt = 0;
    int vAt = 0;
    int step = 1;
    int rowsPerSample = 2;
};

// The planar and semi-planar layouts and where their colour samples lie.
const struct {
    F::PixelFormat format;
    ColourSamples samples;
} kColourSamples[] = {{F::Format_YUV420P, {1, 2, 0, 0, 1, 2}},
                      {F::Format_YV12, {2, 1, 0, 0, 1, 2}},
                      {F::Format_YUV422P, {1, 2, 0, 0, 1, 1}},
                      {F::Format_NV12, {1, 1, 0, 1, 2, 2}},
                      {F::Format_NV21, {1, 1, 1, 0, 2, 2}}};

const ColourSamples* colourSamples(F::PixelFormat pixels) {
    for (const auto& layout : kColourSamples)
        if (layout.format == pixels) return &layout.samples;
    return nullptr;
}

// Writes a planar or semi-planar picture into a packed 4:2:2 frame (Y0 U Y1 V), each row with
// the colour samples of its own row of samples: the same pixels once shown. The last pixel of
// an odd width fills its group alone.
void repack(const PlaybackPicture& picture, const ColourSamples& samples, QVideoFrame& frame) {
    const int width = picture.width;
    const int pairs = width / 2;
    const qsizetype toStride = frame.bytesPerLine(0);
    for (int row = 0; row < picture.height; ++row) {
        const uint8_t* luma = picture.planes[0] + qsizetype(row) * picture.strides[0];
        const int sampleRow = row / samples.rowsPerSample;
        const uint8_t* u = picture.planes[samples.uPlane] +
                           qsizetype(sampleRow) * picture.strides[samples.uPlane] + samples.uAt;
        const uint8_t* v = picture.planes[samples.vPlane] +
                           qsizetype(sampleRow) * picture.strides[samples.vPlane] + samples.vAt;
        uchar* to = frame.bits(0) + row * toStride;
        const int step = samples.step;
        for (int group = 0; group < pairs; ++group) {
            to[4 * group] = luma[2 * group];
            to[4 * group + 1] = u[group * step];
            to[4 * group + 2] = luma[2 * group + 1];
            to[4 * group + 3] = v[group * step];
        }
        if (width % 2 != 0) {
            uchar* last = to + 4 * pairs;
            last[0] = last[2] = luma[width - 1];
            last[1] = u[pairs * step];
            last[3] = v[pairs * step];
        }
    }
}

} // namespace

QVideoFrameFormat::PixelFormat PlaybackFrame::layout(const char* name) {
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
    const F::PixelFormat pixels = layout(picture.layout);
    const QSize size = sizeOf(picture);
    if (pixels == F::Format_Invalid || size.isEmpty()) return {};
    const FramePlanes planes(pixels, size);
    if (!holds(picture, planes)) return {};
    QVideoFrame frame = writable(pixels, picture, planes);
    if (frame.isValid()) {
        copyPlanes(picture, planes, frame);
    } else {
        // Where the library's frame of the picture's own layout cannot hold it (planar 4:2:2
        // but at the smallest widths, planar 4:2:0 at odd heights, semi-planar 4:2:0 at some
        // small odd sizes), the picture goes into a packed 4:2:2 frame, which it lays out whole.
        const ColourSamples* samples = colourSamples(pixels);
        if (samples == nullptr) return {};
        frame = writable(F::Format_YUYV, picture, FramePlanes(F::Format_YUYV, size));
        if (!frame.isValid()) return {};
        repack(picture, *samples, frame);
    }
    frame.unmap();
    frame.setStartTime(picture.timeUs);
    return frame;
}

} // namespace korvane
