#pragma once

#include <QByteArray>

#include <cstdint>

namespace korvane::test {

// Writes animations byte by byte, for page tests that need a GIF file without decoding one: a
// palette of red, blue, green and white, and frames LZW-coded with a clear code before every two
// pixels so that the code size stays at three bits (cheap to write, about 4.5 bits a pixel).
class TinyGif {
  public:
    enum Colour : char { Red, Blue, Green, White };

    TinyGif(int screenWidth, int screenHeight);

    // A looping extension asking to play forever. Before the first frame it leaves that frame
    // its own delay.
    TinyGif& loopForever();
    // A frame of `width` (1 or 2) pixels of `colour` at (left, top), held `hundredths` of a second.
    TinyGif& frame(int left, int top, int width, Colour colour, int hundredths);
    // A frame over `rect` whose pixel (x, y) of the frame has the colour pick(x, y), disposed of
    // by `disposal` after it is shown.
    template <class Pick>
    TinyGif& frame(int left, int top, int width, int height, int disposal, int hundredths,
                   Pick&& pick) {
        frameHeader(left, top, width, height, disposal, hundredths);
        Codes codes(m_bytes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                codes.pixel(uint32_t(pick(x, y)));
        codes.finish();
        return *this;
    }
    // A frame of width x height whose data ends after its first pixel, of `colour`: the rest of
    // the frame takes index 0 (red). A few bytes for a frame of any size.
    TinyGif& cutFrame(int left, int top, int width, int height, Colour colour, int hundredths);
    // The file, with its trailer.
    QByteArray bytes() const;

  private:
    void frameHeader(int left, int top, int width, int height, int disposal, int hundredths);

    // Three-bit codes in data sub-blocks: a clear code before every two pixels, and the end.
    class Codes {
      public:
        explicit Codes(QByteArray& out);
        void pixel(uint32_t index) {
            if (m_pixels++ % 2 == 0) put(4);
            put(index & 3);
        }
        void finish();

      private:
        void put(uint32_t code) {
            m_bits |= code << m_count;
            m_count += 3;
            if (m_count >= 8) {
                m_block[m_blockSize++] = char(m_bits & 0xFF);
                m_bits >>= 8;
                m_count -= 8;
                if (m_blockSize == 255) flush();
            }
        }
        void flush();

        QByteArray& m_out;
        char m_block[255];
        int m_blockSize = 0;
        uint32_t m_bits = 0;
        int m_count = 0;
        uint64_t m_pixels = 0;
    };

    QByteArray m_bytes;
};

} // namespace korvane::test
