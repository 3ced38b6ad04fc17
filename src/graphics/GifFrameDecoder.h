#pragma once

#include "graphics/ByteView.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// Decodes the LZW data of one GIF frame into its palette indices, one byte a pixel, rows from the
// top. Decoding here rather than through Qt's GIF plugin gives the indices straight out, with the
// engine's own limits on hostile data. Data that ends early, or a code that the table cannot
// have, ends the decoding: pixels not reached keep index 0.
class GifFrameDecoder {
  public:
    // A part of a frame's own pixels: left and top from the frame's top left corner.
    struct Part {
        int32_t left{}, top{}, width{}, height{};
    };

    // pos is the position of the LZW minimum code size byte, followed by the data sub-blocks.
    // Nothing when the minimum code size is unusable or the size is beyond the engine's limits.
    static std::optional<std::vector<uint8_t>>
    decode(const ByteView& view, int64_t pos, int32_t width, int32_t height, bool interlaced);

    // Whether decode accepts the frame: a usable minimum code size, a size within the engine's
    // limits and data that can fill a meaningful part of it. Walks the sub-blocks only.
    static bool usable(const ByteView& view, int64_t pos, int32_t width, int32_t height);

    // Decodes only `part` of the frame (which must lie inside width x height) into `out`, which
    // holds part.width * part.height indices, rows from the top; the rest of the frame is decoded
    // and dropped, and a frame that is not interlaced stops once the part's last row is decoded.
    // Pixels not reached are index 0. False, with out untouched, when the frame is not usable.
    static bool decodePart(const ByteView& view, int64_t pos, int32_t width, int32_t height,
                           bool interlaced, const Part& part, uint8_t* out);
};

} // namespace korvane
