#pragma once

#include "support/TinyGif.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace korvane::test {

// An animation whose every frame carries its number: in base four, in the first five pixels of
// its top row, in TinyGif's colours; a pattern of squares that moves with the number fills the
// rest. A picture of the animation tells which frame it shows, and that the frame is whole.
class NumberedAnimation {
  public:
    NumberedAnimation(int width, int height, int frames)
        : m_width(width), m_height(height), m_frames(frames) {}

    // The file: it loops forever, and each frame is drawn over the one before for 40 ms.
    QByteArray bytes() const {
        TinyGif gif(m_width, m_height);
        gif.loopForever();
        for (int frame = 0; frame < m_frames; ++frame)
            gif.frame(0, 0, m_width, m_height, 1, 4,
                      [frame](int x, int y) { return colourAt(frame, x, y); });
        return gif.bytes();
    }

    // The number of the frame that the picture shows, read from its top row and checked at a
    // few places of its body; -1 when it shows no frame whole.
    int frameShown(const QImage& shot) const {
        if (shot.width() < m_width || shot.height() < m_height) return -1;
        auto digit = [&](QPoint at) {
            for (int i = 0; i < 4; ++i)
                if (shot.pixel(at) == kColours[i]) return i;
            return -1;
        };
        int frame = 0;
        for (int x = 0; x < kDigits; ++x) {
            const int d = digit({x, 0});
            if (d < 0) return -1;
            frame |= d << (2 * x);
        }
        const QPoint body[] = {{m_width / 2, m_height / 2},
                               {m_width - 1, m_height - 1},
                               {17 % m_width, 1},
                               {m_width * 3 / 4, m_height / 8}};
        for (const QPoint at : body)
            if (digit(at) != colourAt(frame, at.x(), at.y())) return -1;
        return frame;
    }

  private:
    static constexpr int kDigits = 5;
    static constexpr QRgb kColours[] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF};

    static int colourAt(int frame, int x, int y) {
        if (y == 0 && x < kDigits) return (frame >> (2 * x)) & 3;
        return (x / 8 + y / 8 + frame) % 4;
    }

    int m_width, m_height, m_frames;
};

} // namespace korvane::test
