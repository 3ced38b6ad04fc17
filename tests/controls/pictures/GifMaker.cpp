/*
 * Writes minimal GIF files byte by byte, so that tests know every pixel, disposal and delay they
 * feed a decoder. patternFrame fills a frame's indices from a function, makeGif lays out the
 * header, palette, optional loop block and frames, and lzw codes each frame's indices for it.
 */
#include "GifMaker.h"

namespace korvane::test {

namespace {

// Low byte first, as GIF stores its numbers: 300 becomes 2C 01. Bits above the sixteenth are
// dropped.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Codes are three bits wide and packed from the low bit up, so indices must be 0 to 3. The index
// {1} gives codes 4, 1, 5, which pack to 4C 01 and come out as 02 02 4C 01 00.
QByteArray lzw(const std::vector<uint8_t>& indices) {
    QByteArray packed;
    uint32_t bits = 0;
    int count = 0;
    auto putCode = [&](uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0) putCode(4); // clear
        putCode(indices[i]);
    }
    putCode(5); // end
    if (count > 0) packed.append(char(bits & 0xFF));
    QByteArray out;
    out.append(char(2)); // minimum code size
    // A data block's length is one byte, so longer data is split at 255; the zero-length block
    // below ends the list.
    for (int at = 0; at < packed.size(); at += 255) {
        const QByteArray part = packed.mid(at, 255);
        out.append(char(part.size()));
        out.append(part);
    }
    out.append(char(0));
    return out;
}

} // namespace

QByteArray makeGif(int width, int height, const std::vector<GifFrameSpec>& frames, int loopCount) {
    QByteArray out("GIF89a");
    put16(out, width);
    put16(out, height);
    out.append(char(0x81)); // global table of 4 entries
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray::fromHex("ff0000"
                                   "0000ff"
                                   "00ff00"
                                   "ffffff"));
    // A negative count leaves the block out; 0 asks for endless looping.
    if (loopCount >= 0) {
        out.append(QByteArray::fromHex("21ff0b"));
        out.append("NETSCAPE2.0");
        out.append(char(3));
        out.append(char(1));
        put16(out, loopCount);
        out.append(char(0));
    }
    for (const GifFrameSpec& f : frames) {
        if (f.withControl) {
            out.append(QByteArray::fromHex("21f904"));
            // Disposal sits above the two lowest bits and the lowest says whether the transparent
            // index counts: disposal 2 with an index gives 9.
            out.append(char((f.disposal << 2) | (f.transparentIndex >= 0 ? 1 : 0)));
            put16(out, f.delayHundredths);
            out.append(char(f.transparentIndex >= 0 ? f.transparentIndex : 0));
            out.append(char(0));
        }
        out.append(char(0x2C));
        put16(out, f.rect.x());
        put16(out, f.rect.y());
        put16(out, f.rect.width());
        put16(out, f.rect.height());
        out.append(char(0));
        // The number of indices isn't checked against the rectangle, so a frame may carry fewer
        // pixels than it covers.
        out.append(lzw(f.indices));
    }
    out.append(char(0x3B));
    return out;
}

GifFrameSpec patternFrame(QRect rect, const std::function<int(int, int)>& pick, int disposal,
                          int transparentIndex, int delayHundredths) {
    GifFrameSpec spec{rect, {}, disposal, delayHundredths, transparentIndex};
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            spec.indices.push_back(uint8_t(pick(x, y)));
    return spec;
}

} // namespace korvane::test
