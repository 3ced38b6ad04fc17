/*
 * Turns a mapped video frame into opaque 32-bit pixels, one row per call. open() reduces the pixel
 * format to a layout, plane pointers, strides and byte offsets, and convert() works from those
 * alone, so it may run only after open() has returned true. Samples that already lie as the
 * converter reads them are passed straight from the frame; others are first gathered into the luma
 * and chroma buffers. RGB rows are reordered here without the converter. The buffers belong to the
 * object, so one object cannot convert two rows at the same time.
 */
#include "controls/media/VideoFrameRows.h"

#include "toolkit/FramePlanes.h"

#include <QVideoFrameFormat>

#include <algorithm>

namespace korvane {

namespace {

using Format = QVideoFrameFormat::PixelFormat;

// Offsets count bytes in memory, not bits in a word: BGRA8888 has blue at 0 and alpha at 3.
struct RgbOrder {
    Format format;
    int red, green, blue, alpha; // byte offsets; alpha -1 when none or premultiplied
};

// The byte order of each 32-bit RGB layout, as the pixels lie in memory.
constexpr RgbOrder kRgbOrders[] = {
    {Format::Format_ARGB8888, 1, 2, 3, 0},
    {Format::Format_ARGB8888_Premultiplied, 1, 2, 3, -1},
    {Format::Format_XRGB8888, 1, 2, 3, -1},
    {Format::Format_BGRA8888, 2, 1, 0, 3},
    {Format::Format_BGRA8888_Premultiplied, 2, 1, 0, -1},
    {Format::Format_BGRX8888, 2, 1, 0, -1},
    {Format::Format_ABGR8888, 3, 2, 1, 0},
    {Format::Format_XBGR8888, 3, 2, 1, -1},
    {Format::Format_RGBA8888, 0, 1, 2, 3},
    {Format::Format_RGBX8888, 0, 1, 2, -1},
};

// Null means the format is not 32-bit RGB; reads() uses that as its answer for formats outside its
// own list.
const RgbOrder* rgbOrder(Format format) {
    for (const RgbOrder& order : kRgbOrders)
        if (order.format == format) return &order;
    return nullptr;
}

// A colour over black: the colour scaled by its alpha, rounded.
inline uint32_t overBlack(uint32_t colour, uint32_t alpha) {
    // Adding 127 before dividing rounds to the nearest value: colour 200 at alpha 128 gives 25727
    // / 255 = 100, and 255 at alpha 255 stays 255.
    return (colour * alpha + 127) / 255;
}

} // namespace

// A format added to this list needs its own case in open() as well, since open() treats whatever
// its switch does not name as RGB and follows the table entry without a null check.
bool VideoFrameRows::reads(QVideoFrameFormat::PixelFormat format) {
    switch (format) {
    case Format::Format_YUV420P:
    case Format::Format_YV12:
    case Format::Format_YUV422P:
    case Format::Format_NV12:
    case Format::Format_NV21:
    case Format::Format_P010:
    case Format::Format_P016:
    case Format::Format_YUYV:
    case Format::Format_UYVY:
    case Format::Format_AYUV:
    case Format::Format_AYUV_Premultiplied:
    case Format::Format_Y8:
    case Format::Format_Y16:
        return true;
    default:
        return rgbOrder(format) != nullptr;
    }
}

// The members are overwritten before the last check, so after a false return the state of an
// earlier frame is gone too.
bool VideoFrameRows::open(const QVideoFrame& frame) {
    const Format format = frame.pixelFormat();
    if (!reads(format)) return false;
    const int width = frame.width();
    const int height = frame.height();
    if (width <= 0 || height <= 0) return false;
    m_width = width;
    // Rounded up, so that the last column of an odd width has a chroma sample: 5 pixels take 3.
    const int chromaWidth = (width + 1) / 2;
    // Planes the frame lacks are set to null, so no pointer into an earlier frame stays behind.
    for (int plane = 0; plane < 3; ++plane) {
        m_plane[plane] = plane < frame.planeCount() ? frame.bits(plane) : nullptr;
        m_stride[plane] = plane < frame.planeCount() ? frame.bytesPerLine(plane) : 0;
    }
    // convert() checks no bounds when it reads, so planes too small for the format and size must
    // be refused here.
    if (!FramePlanes(format, frame.size()).fitIn(frame)) return false;
    // Set again for each frame, because a 4:2:2 frame opened earlier leaves 1 here.
    m_chromaRows = 2;
    switch (format) {
    case Format::Format_YUV420P:
    case Format::Format_YV12:
        m_layout = Layout::Planar;
        // YV12 stores V before U. Swapping pointers and strides together makes plane 1 U and plane
        // 2 V, as convert() passes them.
        if (format == Format::Format_YV12) {
            std::swap(m_plane[1], m_plane[2]);
            std::swap(m_stride[1], m_stride[2]);
        }
        break;
    case Format::Format_YUV422P:
        m_layout = Layout::Planar;
        m_chromaRows = 1;
        break;
    case Format::Format_NV12:
    case Format::Format_NV21:
        m_layout = Layout::SemiPlanar;
        m_uAt = format == Format::Format_NV12 ? 0 : 1;
        m_vAt = 1 - m_uAt;
        break;
    case Format::Format_P010:
    case Format::Format_P016:
        // Little-endian 16-bit samples whose high byte holds the top eight bits.
        m_layout = Layout::Semi16;
        break;
    case Format::Format_YUYV:
    case Format::Format_UYVY:
        // Two pixels in four bytes: Y0 U Y1 V, or U Y0 V Y1.
        m_layout = Layout::Packed422;
        // The second luma sample lies two bytes after the first, so YUYV has luma at 0 and 2, U at
        // 1 and V at 3; UYVY has luma at 1 and 3, U at 0 and V at 2.
        m_lumaAt = format == Format::Format_YUYV ? 0 : 1;
        m_uAt = format == Format::Format_YUYV ? 1 : 0;
        m_vAt = m_uAt + 2;
        break;
    case Format::Format_AYUV:
    case Format::Format_AYUV_Premultiplied:
        // A Y U V, one pixel in four bytes.
        m_layout = Layout::Packed444;
        break;
    case Format::Format_Y8:
        m_layout = Layout::Grey8;
        break;
    case Format::Format_Y16:
        m_layout = Layout::Grey16;
        break;
    default: {
        const RgbOrder* order = rgbOrder(format);
        m_layout = Layout::Rgb;
        m_redAt = order->red;
        m_greenAt = order->green;
        m_blueAt = order->blue;
        m_alphaAt = order->alpha;
        break;
    }
    }
    // Built anew for each frame, as the surface format may differ from the last one's.
    m_converter.emplace(frame.surfaceFormat());
    const auto gathered = [&](Layout layout) { return m_layout == layout; };
    const bool gathers = gathered(Layout::Semi16) || gathered(Layout::Packed422) ||
                         gathered(Layout::Packed444) || gathered(Layout::Grey8) ||
                         gathered(Layout::Grey16);
    if (gathers) {
        m_luma.resize(size_t(width));
        m_u.resize(size_t(chromaWidth));
        m_v.resize(size_t(chromaWidth));
        // Grey has no colour: both chroma rows stay at the middle.
        if (gathered(Layout::Grey8) || gathered(Layout::Grey16)) {
            // Refilled at each open, since a frame of another layout may have left its colours in
            // these buffers; convert() does not write them for grey.
            std::fill(m_u.begin(), m_u.end(), uint8_t(128));
            std::fill(m_v.begin(), m_v.end(), uint8_t(128));
        }
    }
    return true;
}

// `out` must have room for the frame's width. Cases that return have written it already; cases
// that break have only filled the buffers and share the converter call at the end.
void VideoFrameRows::convert(int row, QRgb* out) {
    const int width = m_width;
    const int chromaWidth = (width + 1) / 2;
    // Widened before multiplying, so the offset of a late row in a large plane does not overflow
    // an int.
    const uint8_t* line = m_plane[0] + qint64(row) * m_stride[0];
    const auto chromaLine = [&](int plane) {
        // With 2 luma rows to a chroma row, rows 6 and 7 both read chroma row 3; with 1, row 7
        // reads row 7.
        return m_plane[plane] + qint64(row / m_chromaRows) * m_stride[plane];
    };
    switch (m_layout) {
    case Layout::Planar:
        m_converter->convert(line, chromaLine(1), chromaLine(2), 1, out, width);
        return;
    case Layout::SemiPlanar: {
        const uint8_t* pairs = chromaLine(1);
        // U and V alternate in one plane, so samples of the same kind lie two bytes apart.
        m_converter->convert(line, pairs + m_uAt, pairs + m_vAt, 2, out, width);
        return;
    }
    case Layout::Semi16: {
        const uint8_t* pairs = chromaLine(1);
        // Only the high byte is kept: the 10-bit value 512 is stored as 0x8000 and becomes 128.
        for (int x = 0; x < width; ++x)
            m_luma[size_t(x)] = line[2 * x + 1];
        // A chroma pair fills four bytes, with the high byte of U at 1 and that of V at 3.
        for (int x = 0; x < chromaWidth; ++x) {
            m_u[size_t(x)] = pairs[4 * x + 1];
            m_v[size_t(x)] = pairs[4 * x + 3];
        }
        break;
    }
    case Layout::Packed422:
        for (int x = 0; x < chromaWidth; ++x) {
            const uint8_t* group = line + 4 * x;
            m_luma[size_t(2 * x)] = group[m_lumaAt];
            // The last group of an odd row holds one picture pixel. At width 5, group 2 writes
            // luma 4 and must skip 5, which lies past the buffer.
            if (2 * x + 1 < width) m_luma[size_t(2 * x + 1)] = group[m_lumaAt + 2];
            m_u[size_t(x)] = group[m_uAt];
            m_v[size_t(x)] = group[m_vAt];
        }
        break;
    case Layout::Packed444:
        // A chroma sample serves two pixels in the converter: the mean of the pair's.
        for (int x = 0; x < width; ++x)
            m_luma[size_t(x)] = line[4 * x + 1];
        for (int x = 0; x < chromaWidth; ++x) {
            const uint8_t* first = line + 8 * x;
            // The last pixel of an odd row is paired with itself, which leaves its chroma
            // unchanged and reads nothing beyond the row.
            const uint8_t* second = 2 * x + 1 < width ? first + 4 : first;
            m_u[size_t(x)] = uint8_t((first[2] + second[2] + 1) / 2);
            m_v[size_t(x)] = uint8_t((first[3] + second[3] + 1) / 2);
        }
        break;
    case Layout::Grey8:
        m_converter->convert(line, m_u.data(), m_v.data(), 1, out, width);
        return;
    case Layout::Grey16:
        for (int x = 0; x < width; ++x)
            m_luma[size_t(x)] = line[2 * x + 1];
        break;
    case Layout::Rgb:
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = line + 4 * x;
            uint32_t red = pixel[m_redAt];
            uint32_t green = pixel[m_greenAt];
            uint32_t blue = pixel[m_blueAt];
            // Premultiplied formats have offset -1 here; scaling them again would darken them
            // twice.
            if (m_alphaAt >= 0) {
                const uint32_t alpha = pixel[m_alphaAt];
                red = overBlack(red, alpha);
                green = overBlack(green, alpha);
                blue = overBlack(blue, alpha);
            }
            out[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
        return;
    }
    m_converter->convert(m_luma.data(), m_u.data(), m_v.data(), 1, out, width);
}

} // namespace korvane
