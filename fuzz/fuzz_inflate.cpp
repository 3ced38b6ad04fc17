// Feeds arbitrary bytes to the engine's own inflate and, where the system's zlib accepts the same
// bytes, requires both to give the same output.
#include "core/ZlibLibrary.h"
#include "graphics/Inflater.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The first two bytes choose the output room (up to 256 KiB) and the zero tail.
    const size_t room = size_t(data[0]) << 10 | size_t(data[1]) << 2;
    const size_t zeroTail = data[1] & 0x0F;
    data += 2;
    size -= 2;

    std::vector<uint8_t> own(room + 1, 0);
    korvane::Inflater inflater;
    const bool ownOk = inflater.inflate(own.data(), room, data, size, zeroTail);
    if (inflater.produced() > room || own[room] != 0) __builtin_trap();

    const korvane::ZlibLibrary& zlib = korvane::ZlibLibrary::instance();
    if (zlib.available()) {
        std::vector<uint8_t> reference(room, 0);
        size_t produced = room;
        if (zlib.uncompress(reference.data(), produced, data, size) == korvane::ZlibLibrary::Ok) {
            if (!ownOk || inflater.produced() != produced ||
                std::memcmp(own.data(), reference.data(), produced) != 0)
                __builtin_trap();
        }
    }
    return 0;
}
