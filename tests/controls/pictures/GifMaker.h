#pragma once

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <functional>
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

// A frame over rect whose index at (x, y) of the frame is pick(x, y).
GifFrameSpec patternFrame(QRect rect, const std::function<int(int, int)>& pick, int disposal,
                          int transparentIndex = -1, int delayHundredths = 10);

} // namespace korvane::test
