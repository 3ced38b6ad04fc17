#include "support/TinyGif.h"

#include "support/MetafileBuilder.h"

#include <cstdint>

namespace korvane::test {

TinyGif::TinyGif(int screenWidth, int screenHeight) : m_bytes("GIF89a") {
    put16(m_bytes, screenWidth);
    put16(m_bytes, screenHeight);
    // A global table of four colours, background index 0, no aspect ratio.
    m_bytes.append("\x81\x00\x00", 3);
    m_bytes.append("\xFF\x00\x00\x00\x00\xFF\x00\xFF\x00\xFF\xFF\xFF", 12);
}

TinyGif& TinyGif::loopForever() {
    m_bytes.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    return *this;
}

TinyGif& TinyGif::frame(int left, int top, int width, Colour colour, int hundredths) {
    m_bytes.append("\x21\xF9\x04\x00", 4);
    put16(m_bytes, hundredths);
    m_bytes.append("\x00\x00\x2C", 3);
    put16(m_bytes, left);
    put16(m_bytes, top);
    put16(m_bytes, width);
    put16(m_bytes, 1);
    m_bytes.append('\0');
    // Code size 2: the codes clear (4), the pixels' index, end (5), three bits each, least
    // significant first; at most twelve bits.
    const auto index = uint32_t(colour);
    const uint32_t bits =
        width == 2 ? (4u | index << 3 | index << 6 | 5u << 9) : (4u | index << 3 | 5u << 6);
    m_bytes.append('\x02');
    m_bytes.append('\x02');
    m_bytes.append(char(bits & 0xFF));
    m_bytes.append(char(bits >> 8));
    m_bytes.append('\0');
    return *this;
}

QByteArray TinyGif::bytes() const {
    return m_bytes + '\x3B';
}

} // namespace korvane::test
