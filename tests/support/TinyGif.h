#pragma once

#include <QByteArray>

namespace korvane::test {

// Writes animations of tiny frames byte by byte, for page tests that need a GIF file without
// decoding one: a palette of red, blue, green and white, and frames of one row of one or two
// pixels of one colour, LZW-coded with a clear code before the pixels so that the code size stays
// at three bits.
class TinyGif {
  public:
    enum Colour : char { Red, Blue, Green, White };

    TinyGif(int screenWidth, int screenHeight);

    // A looping extension asking to play forever. Before the first frame it leaves that frame
    // its own delay.
    TinyGif& loopForever();
    // A frame of `width` (1 or 2) pixels of `colour` at (left, top), held `hundredths` of a second.
    TinyGif& frame(int left, int top, int width, Colour colour, int hundredths);
    // The file, with its trailer.
    QByteArray bytes() const;

  private:
    QByteArray m_bytes;
};

} // namespace korvane::test
