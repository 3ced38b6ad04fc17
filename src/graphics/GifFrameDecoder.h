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
    // pos is the position of the LZW minimum code size byte, followed by the data sub-blocks.
    // Nothing when the minimum code size is unusable or the size is beyond the engine's limits.
    static std::optional<std::vector<uint8_t>>
    decode(const ByteView& view, int64_t pos, int32_t width, int32_t height, bool interlaced);
};

} // namespace korvane
