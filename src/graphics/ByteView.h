#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvane {

// A read-only window on bytes that come from outside. Every read is checked against the window:
// a read that does not fit gives 0 and marks the view as overrun, so a reader can run a sequence
// of reads and test once whether all of them were real.
class ByteView {
  public:
    ByteView() = default;
    ByteView(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    // The bytes offset .. offset + length - 1 of an array, or nothing when they do not all lie
    // inside it.
    static std::optional<ByteView> ofRange(const QByteArray& bytes, int64_t offset, int64_t length);

    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool overrun() const { return m_overrun; }

    // True when count bytes from pos lie inside the window (no read is made).
    bool has(int64_t pos, int64_t count) const {
        return pos >= 0 && count >= 0 && uint64_t(pos) <= m_size &&
               uint64_t(count) <= m_size - uint64_t(pos);
    }
    // The address of count bytes from pos, or null (and overrun) when they do not fit.
    const uint8_t* at(int64_t pos, int64_t count) const;

    uint8_t u8(int64_t pos) const;
    uint16_t u16(int64_t pos) const; // little-endian
    uint32_t u32(int64_t pos) const; // little-endian
    int32_t i32(int64_t pos) const { return int32_t(u32(pos)); }
    uint32_t u32be(int64_t pos) const; // big-endian

  private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    mutable bool m_overrun = false;
};

} // namespace korvane
