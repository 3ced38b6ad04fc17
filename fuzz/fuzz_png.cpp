// Feeds arbitrary bytes to the PNG reader, with and without the system's zlib (without it no
// CRC is checked, so mutated chunks reach the decoder).
#include "core/ZlibLibrary.h"
#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include <cstring>

namespace {

// Huge pictures are allowed by the reader but make the fuzzer crawl; inputs that declare one
// are passed over.
bool declaresHugePicture(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 12 <= size; ++i) {
        if (std::memcmp(data + i, "IHDR", 4) != 0) continue;
        const uint8_t* d = data + i + 4;
        const uint64_t width = uint64_t(d[0]) << 24 | d[1] << 16 | d[2] << 8 | d[3];
        const uint64_t height = uint64_t(d[4]) << 24 | d[5] << 16 | d[6] << 8 | d[7];
        if (width * height > (uint64_t(1) << 22)) return true;
    }
    return false;
}

void decode(const uint8_t* data, size_t size) {
    korvane::RasterImage raster;
    korvane::PngReader parser;
    parser.load(data, size, raster);
    if (raster.hasImage()) {
        // Touch every pixel so that a short buffer shows.
        const uint8_t* bits = raster.bits();
        volatile unsigned sum = 0;
        for (size_t i = 0; i < size_t(raster.rowBytes()) * size_t(raster.height()); ++i)
            sum = sum + bits[i];
        if (raster.imageType() != 10) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (declaresHugePicture(data, size)) return 0;
    korvane::ZlibLibrary::setHiddenForTesting(true);
    decode(data, size);
    korvane::ZlibLibrary::setHiddenForTesting(false);
    decode(data, size);
    return 0;
}
