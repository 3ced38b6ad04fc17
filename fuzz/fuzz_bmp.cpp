// BMP data from outside: the reader must never read out of bounds, allocate beyond the engine's
// limits or leave the image half made.
#include "graphics/BmpReader.h"
#include "graphics/RasterImage.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    korvane::RasterImage raster;
    const bool loaded = korvane::BmpReader().load(bytes, raster, 0, int32_t(bytes.size()));
    if (loaded != (raster.hasImage()) ||
        (raster.hasImage() && raster.width() * raster.height() == 0))
        std::abort();
    return 0;
}
