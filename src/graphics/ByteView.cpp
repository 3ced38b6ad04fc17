/*
 * Places bounds-checked windows on an array and puts integers together byte by byte, so neither
 * alignment nor the machine's byte order matters. A window owns nothing: the array must outlive
 * it.
 */
#include "graphics/ByteView.h"

namespace korvane {

std::optional<ByteView> ByteView::ofRange(const QByteArray& bytes, int64_t offset, int64_t length) {
    const ByteView whole(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (!whole.has(offset, length)) return std::nullopt;
    return ByteView(whole.m_data + offset, size_t(length));
}

const uint8_t* ByteView::at(int64_t pos, int64_t count) const {
    if (!has(pos, count)) {
        // No later read that fits clears this mark.
        m_overrun = true;
        return nullptr;
    }
    return m_data + pos;
}

uint8_t ByteView::u8(int64_t pos) const {
    const uint8_t* p = at(pos, 1);
    return p ? p[0] : 0;
}

uint16_t ByteView::u16(int64_t pos) const {
    const uint8_t* p = at(pos, 2);
    return p ? uint16_t(p[0] | (p[1] << 8)) : 0;
}

uint32_t ByteView::u32(int64_t pos) const {
    const uint8_t* p = at(pos, 4);
    // Each byte is widened before its shift: 0x80 shifted left by 24 would not fit an int.
    return p ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                   (uint32_t(p[3]) << 24)
             : 0;
}

uint32_t ByteView::u32be(int64_t pos) const {
    const uint8_t* p = at(pos, 4);
    return p ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                   uint32_t(p[3])
             : 0;
}

} // namespace korvane
