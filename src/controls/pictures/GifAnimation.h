#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace korvane {

// The frames of an animated GIF, decoded in memory and composed onto the logical screen as they
// are shown: each frame is the whole screen after that frame was drawn over what its
// predecessor's disposal left. The input is outside data: the block structure is walked with
// checked reads, every size is bounded, and the composed frames together never take more than
// a fixed budget of memory (frames past it are left out).
class GifAnimation {
  public:
    struct Frame {
        QImage image;       // the screen after this frame, premultiplied, transparent background
        int32_t delayMs{};  // 1 .. 65535
        int32_t disposal{}; // 0..7 as stored; 2 clears its rectangle, 3 restores the screen
        QPoint offset;      // where the frame's own rectangle lies on the screen
        QSize size;         // the frame's own rectangle
        // The screen's pixels that differ from the frame shown before this one as the animation
        // plays round (the last frame comes before the first); empty when none does.
        QRect changed;
        bool opaque{}; // every pixel of the screen is fully opaque after this frame
    };

    static constexpr int kMaxFrames = 4096;
    static constexpr int64_t kMaxComposedBytes = int64_t(192) * 1024 * 1024;

    // False for bytes that are not a GIF or hold no frame that decodes.
    bool decode(const QByteArray& bytes);

    QSize screenSize() const { return m_screen; }
    const std::vector<Frame>& frames() const { return m_frames; }
    // Repetitions asked for by the file's looping extension; 0 means forever (also without one).
    int32_t loopCount() const { return m_loopCount; }

    // A frame delay of hundredths of a second in milliseconds: 0 plays at 1 ms and the longest
    // delay is 65535 ms.
    static int32_t delayFromHundredths(int64_t hundredths);

  private:
    void findChanges();

    QSize m_screen;
    std::vector<Frame> m_frames;
    int32_t m_loopCount = 0;
};

} // namespace korvane
