#pragma once

#include "controls/pictures/GifMemoryBudget.h"
#include "controls/pictures/GifSurface.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace korvane {

// The frames of an animated GIF, decoded in memory, each kept as its own palette indices at its
// own rectangle, and the one surface they are composed on as they are shown: a frame is drawn
// over what its predecessor's disposal left (2 clears its rectangle, 3 restores what lay under
// it). What an animation holds grows with its frames' own pixels, not with frames times screen.
// The input is outside data: the block structure is walked with checked reads, every size is
// bounded, and what the animation holds is taken from a memory budget (frames past it are left
// out).
class GifAnimation {
  public:
    struct Frame {
        QRect rect;                   // the frame's own rectangle, clipped to the screen
        std::vector<uint8_t> indices; // rect's palette indices, rows from the top
        uint32_t palette{};           // which of the animation's palettes the indices use
        int32_t transparent = -1;     // the index that leaves the screen as it is, or -1
        int32_t delayMs{};            // 1 .. 65535
        int32_t disposal{};           // 0..7 as stored; 2 clears its rectangle, 3 restores it
        // The screen's pixels that differ from the frame shown before this one as the animation
        // plays round (the last frame comes before the first); empty when none does.
        QRect changed;
        bool opaque{}; // every pixel of the screen is fully opaque after this frame
    };

    static constexpr int kMaxFrames = 4096;

    GifAnimation() = default;
    GifAnimation(GifAnimation&&) = default;
    GifAnimation& operator=(GifAnimation&&) = default;

    // False for bytes that are not a GIF or hold no frame that decodes or fits. What the
    // animation holds is taken from `budget`; without one, from a budget of its own of the size
    // a window has.
    bool decode(const QByteArray& bytes, std::shared_ptr<GifMemoryBudget> budget = {});

    QSize screenSize() const { return m_surface.size(); }
    const std::vector<Frame>& frames() const { return m_frames; }
    // Repetitions asked for by the file's looping extension; 0 means forever (also without one).
    int32_t loopCount() const { return m_loopCount; }
    // The bytes the animation takes from its budget: its frames (a byte for every pixel decoded),
    // palettes and surface.
    int64_t heldBytes() const { return m_charge.bytes(); }

    // Composes the screen of frame `index` (0-based) on the surface: the frame after the one
    // shown is drawn over the shown one's disposal; any other frame is composed from the first
    // on a cleared surface.
    void showFrame(size_t index);
    // The frame on the surface (the last one right after decoding), or -1 without frames.
    int shownFrame() const { return m_shown; }
    // Draws `area` of the shown screen at the same place, `back` showing through its
    // transparent pixels and beside the screen; only `back` without frames.
    void paint(QPainter& painter, const QRect& area, const QColor& back) const;
    // The shown screen as one picture, transparent where no frame is drawn.
    QImage shownScreen() const { return m_surface.toImage(); }

    // A frame delay of hundredths of a second in milliseconds: 0 plays at 1 ms and the longest
    // delay is 65535 ms.
    static int32_t delayFromHundredths(int64_t hundredths);

  private:
    struct Palette {
        std::vector<QRgb> colours;
    };

    // Appends a frame of decodedPixels pixels (its on-screen part kept), composes it after the
    // last one and finds what it changes; false, with nothing appended, when what it takes does
    // not fit the budget.
    bool append(Frame frame, int64_t decodedPixels, const Palette* localPalette);
    void findChangesAfterTheLast(const std::vector<QRgb>& firstScreen);
    void draw(const Frame& frame);
    void dispose(const Frame& frame);

    std::vector<Frame> m_frames;
    std::vector<Palette> m_palettes;
    GifSurface m_surface;
    // What lay under the last drawn frame that restores it (disposal 3).
    std::vector<QRgb> m_under;
    int m_shown = -1;
    int64_t m_opaquePixels = 0; // while decoding: opaque pixels of the surface
    // While decoding: what a frame's step touches as it was before, one buffer for all steps.
    std::vector<QRgb> m_decodeScratch;
    int32_t m_loopCount = 0;
    GifMemoryBudget::Charge m_charge;
};

} // namespace korvane
