/*
 * Finds zlib with dlopen and forwards calls to it through function pointers held in one
 * process-wide object. The first call of instance() does the lookup under a mutex that also guards
 * the hidden flag. Each forwarding method tests its own pointer, so a missing library shows up as
 * DataError or as a crc of 0.
 */
#include "core/ZlibLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>

namespace korvane {

namespace {

std::mutex g_mutex;
bool g_hidden = false;

ZlibLibrary& shared() {
    static ZlibLibrary library;
    return library;
}

} // namespace

const ZlibLibrary& ZlibLibrary::instance() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::lock_guard lock(g_mutex);
        if (!g_hidden) shared().load();
    });
    return shared();
}

void ZlibLibrary::setHiddenForTesting(bool hidden) {
    // The one-time load must be over before the lock is taken here: its callback takes the same
    // mutex, which one thread cannot lock twice.
    instance();
    std::lock_guard lock(g_mutex);
    g_hidden = hidden;
    ZlibLibrary& library = shared();
    library.unload();
    if (!hidden) library.load();
}

void ZlibLibrary::load() {
    for (const char* name : {"libz.so.1", "libz.so"}) {
        m_handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (m_handle != nullptr) break;
    }
    if (m_handle == nullptr) return;
    // Only crc32 is required. The other two may stay null, and the methods that use them then
    // answer DataError.
    m_crc32 = reinterpret_cast<Crc32Fn>(dlsym(m_handle, "crc32"));
    m_uncompress = reinterpret_cast<UncompressFn>(dlsym(m_handle, "uncompress"));
    m_compress2 = reinterpret_cast<Compress2Fn>(dlsym(m_handle, "compress2"));
    // A library without crc32 is not the zlib we know.
    if (m_crc32 == nullptr) unload();
}

void ZlibLibrary::unload() {
    // The handle is kept loaded for the life of the process: pointers handed out earlier stay
    // valid, and only the lookup results are forgotten.
    m_uncompress = nullptr;
    m_compress2 = nullptr;
    m_crc32 = nullptr;
}

namespace {
std::atomic<uint64_t> uncompressCalls{0};
} // namespace

uint64_t ZlibLibrary::uncompressCallsForTesting() {
    return uncompressCalls.load();
}

int ZlibLibrary::uncompress(uint8_t* dest, size_t& destLength, const uint8_t* source,
                            size_t sourceLength) const {
    // Counted before the checks, so calls made without the library count too.
    uncompressCalls.fetch_add(1, std::memory_order_relaxed);
    if (m_uncompress == nullptr || destLength > ULONG_MAX || sourceLength > ULONG_MAX)
        return DataError;
    // zlib takes the room as an unsigned long, which can be narrower than size_t; hence the range
    // test above and the copy back below.
    unsigned long room = static_cast<unsigned long>(destLength);
    const int result = m_uncompress(dest, &room, source, static_cast<unsigned long>(sourceLength));
    destLength = room;
    return result;
}

int ZlibLibrary::compress2(uint8_t* dest, size_t& destLength, const uint8_t* source,
                           size_t sourceLength, int level) const {
    if (m_compress2 == nullptr || destLength > ULONG_MAX || sourceLength > ULONG_MAX)
        return DataError;
    unsigned long room = static_cast<unsigned long>(destLength);
    const int result =
        m_compress2(dest, &room, source, static_cast<unsigned long>(sourceLength), level);
    destLength = room;
    return result;
}

size_t ZlibLibrary::compressBound(size_t sourceLength) {
    // zlib's documented bound for compress2, with room for the stream header.
    return sourceLength + (sourceLength >> 12) + (sourceLength >> 14) + (sourceLength >> 25) + 13;
}

uint32_t ZlibLibrary::crc32(uint32_t crc, const uint8_t* data, size_t length) const {
    if (m_crc32 == nullptr) return 0;
    unsigned long value = crc;
    while (length > 0) {
        // zlib takes the length as an unsigned int, so longer data goes in pieces of at most 1
        // GiB, each continuing from the crc before it: 2.5 GiB takes three calls.
        const unsigned int chunk = static_cast<unsigned int>(std::min<size_t>(length, 1u << 30));
        value = m_crc32(value, data, chunk);
        data += chunk;
        length -= chunk;
    }
    return static_cast<uint32_t>(value);
}

} // namespace korvane
