// Icon and cursor data from outside: the directory, the entry choice and the bitmap and mask
// decoding must stay inside the bytes, and the caller's bytes must come back unchanged.
#include "graphics/IconReader.h"
#include "graphics/RasterImage.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    // The first byte picks the wanted size and depth, so the fuzzer reaches every entry.
    const int32_t wanted = data[0] & 0x7F;
    const int32_t depth = (data[0] & 0x80) ? 8 : 32;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray before = bytes;
    korvane::IconReader reader;
    korvane::RasterImage raster;
    const bool taken = reader.load(bytes, wanted, wanted, &raster, 0, 0, depth);
    if (!taken && raster.hasImage()) std::abort();
    for (int32_t i = 1; i <= reader.entryCount(); ++i)
        (void)(reader.width(i) + reader.height(i) + reader.bitDepth(i) + reader.colourCount(i));
    korvane::IconReader directoryOnly;
    directoryOnly.load(bytes, 0, 0, nullptr, 0, int32_t(bytes.size()), 32);
    if (bytes != before) std::abort();
    return 0;
}
