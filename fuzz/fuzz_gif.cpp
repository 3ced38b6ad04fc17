// GIF data from outside: the block walk and the LZW decoding must stay inside the bytes, never
// hang, and leave the image either whole or empty.
#include "graphics/GifReader.h"
#include "graphics/RasterImage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    korvane::RasterImage raster;
    const bool taken = korvane::GifReader().load(data, size, raster);
    if (!taken && raster.hasImage()) std::abort();
    if (raster.hasImage() && raster.imageType() != 9) std::abort();
    return 0;
}
