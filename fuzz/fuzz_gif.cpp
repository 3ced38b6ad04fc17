// GIF data from outside: the block walk and the LZW decoding must stay inside the bytes, never
// hang, and leave the image either whole or empty.
#include "graphics/GifReader.h"
#include "graphics/RasterImage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    korvane::RasterImage dib;
    const bool taken = korvane::GifReader().LoadStream(data, size, dib);
    if (!taken && dib.Handle() != 0) std::abort();
    if (dib.Handle() != 0 && dib.ImageType() != 9) std::abort();
    return 0;
}
