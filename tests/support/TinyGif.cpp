/*
 * Appends a GIF's blocks to one byte array in the order of the calls: the constructor writes the
 * header and palette, and the frame methods add whole blocks behind them. frame() packs its few
 * codes by hand, while cutFrame() goes through Codes, which gathers them into sub-blocks.
 */
#include "support/TinyGif.h"

#include "support/MetafileBuilder.h"

#include <cstdint>

namespace korvane::test {

TinyGif::TinyGif(int screenWidth, int screenHeight) : m_bytes("GIF89a") {
    put16(m_bytes, screenWidth);
    put16(m_bytes, screenHeight);
    // A global table of four colours, background index 0, no aspect ratio.
    m_bytes.append("\x81\x00\x00", 3);
    // The order follows Colour, whose values serve as indices. The length is given because the
    // zero bytes would end a plain string.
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
    // For two blue pixels (index 1) the bits are 4 + 8 + 64 + 2560 = 0xA4C, written below as 4C
    // 0A.
    const uint32_t bits =
        width == 2 ? (4u | index << 3 | index << 6 | 5u << 9) : (4u | index << 3 | 5u << 6);
    // The first 2 is the minimum code size, the second the length of the sub-block.
    m_bytes.append('\x02');
    m_bytes.append('\x02');
    m_bytes.append(char(bits & 0xFF));
    m_bytes.append(char(bits >> 8));
    m_bytes.append('\0');
    return *this;
}

TinyGif& TinyGif::cutFrame(int left, int top, int width, int height, Colour colour,
                           int hundredths) {
    frameHeader(left, top, width, height, 1, hundredths);
    Codes codes(m_bytes);
    codes.pixel(uint32_t(colour));
    codes.finish();
    return *this;
}

void TinyGif::frameHeader(int left, int top, int width, int height, int disposal, int hundredths) {
    m_bytes.append("\x21\xF9\x04", 3);
    m_bytes.append(char((disposal & 7) << 2));
    put16(m_bytes, hundredths);
    m_bytes.append("\x00\x00\x2C", 3);
    put16(m_bytes, left);
    put16(m_bytes, top);
    put16(m_bytes, width);
    put16(m_bytes, height);
    m_bytes.append('\0');
}

TinyGif::Codes::Codes(QByteArray& out) : m_out(out) {
    m_out.append('\x02'); // minimum code size
}

void TinyGif::Codes::flush() {
    // A sub-block of length 0 would end the frame's data early.
    if (m_blockSize == 0) return;
    m_out.append(char(m_blockSize));
    m_out.append(m_block, m_blockSize);
    m_blockSize = 0;
}

void TinyGif::Codes::finish() {
    put(5); // end
    // put() leaves fewer than eight bits and flushes a full block, so one byte takes the rest and
    // m_block has room for it.
    if (m_count > 0) {
        m_block[m_blockSize++] = char(m_bits & 0xFF);
        m_bits = 0;
        m_count = 0;
    }
    flush();
    m_out.append('\0');
}

QByteArray TinyGif::bytes() const {
    // The trailer goes on a copy, so frames can still be added afterwards.
    return m_bytes + '\x3B';
}

} // namespace korvane::test
