#pragma once

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <vector>

namespace korvane::test {

// Builds small GIF files for tests: a global palette of four colours (0 red, 1 blue, 2 green,
// 3 white) and frames of palette indices, LZW-coded with a clear code every two pixels so the
// code size never grows.
struct GifFrameSpec {
    QRect rect;
    std::vector<uint8_t> indices; // rect.width() * rect.height(), rows from the top
    int disposal = 0;
    int delayHundredths = 10;
    int transparentIndex = -1;
    bool withControl = true;
};

QByteArray makeGif(int width, int height, const std::vector<GifFrameSpec>& frames,
                   int loopCount = -1);

} // namespace korvane::test
