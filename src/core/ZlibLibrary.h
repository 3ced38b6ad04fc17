#pragma once

#include <cstddef>
#include <cstdint>

namespace korvane {

// The system's zlib, loaded at run time as an optional library: the image engine works without
// it (its own inflate reads PNG data in any case) and checks PNG CRCs with it. Tests can hide it
// to exercise both paths.
class ZlibLibrary {
  public:
    // zlib's own result codes that callers look at.
    enum Result : int { Ok = 0, StreamEnd = 1, BufError = -5, DataError = -3, MemError = -4 };

    // The library as currently found (loaded on first use, "libz.so.1" then "libz.so").
    static const ZlibLibrary& instance();
    // Makes the probe find nothing (true) or look again (false). For tests.
    static void setHiddenForTesting(bool hidden);
    // How many times uncompress has been called in this process. For tests.
    static uint64_t uncompressCallsForTesting();

    bool available() const { return m_uncompress != nullptr && m_crc32 != nullptr; }
    bool hasCompress2() const { return m_compress2 != nullptr; }

    // Inflates a zlib stream into dest; destLength holds the room on entry and the bytes written
    // on return. Returns a Result code (DataError without the library).
    int uncompress(uint8_t* dest, size_t& destLength, const uint8_t* source,
                   size_t sourceLength) const;
    // Deflates source at the given level (0-9) into dest; destLength as for uncompress.
    int compress2(uint8_t* dest, size_t& destLength, const uint8_t* source, size_t sourceLength,
                  int level) const;
    // The upper bound of compress2's output for a source of this size.
    static size_t compressBound(size_t sourceLength);
    uint32_t crc32(uint32_t crc, const uint8_t* data, size_t length) const;

  private:
    using UncompressFn = int (*)(unsigned char*, unsigned long*, const unsigned char*,
                                 unsigned long);
    using Compress2Fn = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long,
                                int);
    using Crc32Fn = unsigned long (*)(unsigned long, const unsigned char*, unsigned int);

    void load();
    void unload();

    void* m_handle = nullptr;
    UncompressFn m_uncompress = nullptr;
    Compress2Fn m_compress2 = nullptr;
    Crc32Fn m_crc32 = nullptr;
};

} // namespace korvane
