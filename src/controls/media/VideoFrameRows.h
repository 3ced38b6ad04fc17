#pragma once

#include "controls/media/YuvRowConverter.h"

#include <QRgb>
#include <QVideoFrame>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// Reads the rows of a mapped video frame as opaque 32-bit RGB pixels (0xFFRRGGBB), whatever
// layout the media pipeline hands over in memory: planar and semi-planar YCbCr 4:2:0 and 4:2:2
// (8-bit, and 10-bit in 16-bit words), packed YCbCr 4:2:2 and 4:4:4, grey, and 32-bit RGB in
// any byte order. Every such frame is converted here on the processor; the only other way to
// draw a frame, the video library's own, renders through OpenGL, which on a machine without a
// graphics processor is drawn in software at several times the cost. Pixels with alpha are shown
// as over black.
class VideoFrameRows {
  public:
    // Takes a frame mapped for reading; false when its layout is none of the above or a plane is
    // shorter than its size needs. The frame must stay mapped while rows are read.
    bool open(const QVideoFrame& frame);

    // Converts frame row `row` (0 to the height - 1) into the frame's width of pixels.
    void convert(int row, QRgb* out);

    // True for the layouts this reads.
    static bool reads(QVideoFrameFormat::PixelFormat format);

  private:
    enum class Layout { Planar, SemiPlanar, Semi16, Packed422, Packed444, Grey8, Grey16, Rgb };

    Layout m_layout = Layout::Planar;
    int m_width = 0;
    // Planes: start and bytes per row.
    const uint8_t* m_plane[3] = {};
    int m_stride[3] = {};
    // Rows of chroma per row of luma: 2 for 4:2:0, 1 for 4:2:2.
    int m_chromaRows = 2;
    // Byte offsets within a packed pixel group or a chroma pair.
    int m_lumaAt = 0;
    int m_uAt = 0;
    int m_vAt = 0;
    // Byte offsets of red, green, blue and alpha (-1: none, or already over black) in RGB pixels.
    int m_redAt = 0;
    int m_greenAt = 0;
    int m_blueAt = 0;
    int m_alphaAt = -1;
    std::optional<YuvRowConverter> m_converter;
    // Samples gathered from a row for the converter, when the frame's own are not laid out as
    // it reads them.
    std::vector<uint8_t> m_luma;
    std::vector<uint8_t> m_u;
    std::vector<uint8_t> m_v;
};

} // namespace korvane
