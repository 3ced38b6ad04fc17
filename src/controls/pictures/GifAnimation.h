#pragma once

#include "controls/pictures/GifMemoryBudget.h"
#include "controls/pictures/GifSurface.h"
#include "core/FileSpan.h"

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

// The frames of an animated GIF and the one surface they are composed on as they are shown: a
// frame is drawn over what its predecessor's disposal left (2 clears its rectangle, 3 restores
// what lay under it). A frame is held decoded, as its own palette indices at its own rectangle,
// while the animation's share of its window's budget lasts; every other frame is decoded again
// from the file's bytes each time it is drawn, so a long animation plays every frame with memory
// that grows with its file, not with frames times pixels. A held frame gives way when another
// animation of the window needs the memory for its surface, and is decoded again from then on.
// The input is outside data: the block structure is walked with checked reads, every size is
// bounded, and what the animation holds is taken from its window's budget (only frames past what
// even that cannot give are left out).
class GifAnimation {
  public:
    struct Frame {
        QRect rect; // the frame's own rectangle, clipped to the screen
        // rect's palette indices, rows from the top, for a frame held decoded; empty for one
        // decoded when it is drawn.
        std::vector<uint8_t> indices;
        // The position of its LZW data in the file's bytes, and the position after its last
        // data sub-block.
        int64_t data = -1;
        int64_t dataEnd = -1;
        bool decodedOnShow{}; // decoded again from the file's bytes each time it is drawn
        QRect whole;          // the frame's rectangle as stored, which its data fills
        bool interlaced{};
        uint32_t palette{};       // which of the animation's palettes the indices use
        int32_t transparent = -1; // the index that leaves the screen as it is, or -1
        int32_t delayMs{};        // 1 .. 65535
        int32_t disposal{};       // 0..7 as stored; 2 clears its rectangle, 3 restores it
        // The screen's pixels that differ from the frame shown before this one as the animation
        // plays round (the last frame comes before the first); empty when none does. Past what
        // the window may decode while loading, the frame's rectangle and the one its
        // predecessor's disposal changes.
        QRect changed;
        // Every pixel of the screen is fully opaque after this frame; past what the window may
        // decode while loading, only where that follows from the frames before.
        bool opaque{};
        bool held() const { return !decodedOnShow; }
    };

    static constexpr int kMaxFrames = 4096;

    GifAnimation();
    ~GifAnimation();
    GifAnimation(GifAnimation&&) noexcept;
    GifAnimation& operator=(GifAnimation&&) noexcept;

    // False for bytes that are not a GIF or hold no frame that decodes or fits. What the
    // animation holds is taken from `budget`; without one, from a budget of its own of the size
    // a window has. The frames decoded again when they are drawn decode a copy of the bytes
    // that the animation keeps.
    bool decode(const QByteArray& bytes, std::shared_ptr<GifMemoryBudget> budget = {});
    // As decode for bytes that lie at `source` in a file: the frames decoded again when they are
    // drawn read their bytes there again then, through the program's few open files, so the
    // animation keeps neither a copy nor a file of its own, however many of them a page shows.
    bool decode(const QByteArray& bytes, const FileSpan& source,
                std::shared_ptr<GifMemoryBudget> budget = {});
    // Decodes the file at the project path, of at most maxBytes, as decode with the file as
    // the source.
    bool decodeFile(const QString& path, qint64 maxBytes,
                    std::shared_ptr<GifMemoryBudget> budget = {});

    QSize screenSize() const { return m_surface.size(); }
    const std::vector<Frame>& frames() const { return m_store->frames; }
    // Repetitions asked for by the file's looping extension; 0 means forever (also without one).
    int32_t loopCount() const { return m_loopCount; }
    // The bytes the animation takes from its budget's memory: its held frames (a byte a pixel),
    // palettes, surface and what decoding a frame when it is drawn needs.
    int64_t heldBytes() const { return m_store->charge.bytes(); }
    // The bytes the animation copied and keeps for the frames decoded when they are drawn; 0
    // when all are held or it reads them again from a file.
    int64_t keptFileBytes() const { return m_store->charge.bytes(GifMemoryBudget::FileBytes); }
    // The frames held decoded.
    size_t heldFrames() const;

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
    // The frames and what the animation holds of its budget, at one place however the
    // animation is moved: the budget asks it there to give up held frames.
    struct FrameStore final : GifMemoryBudget::Yielder {
        FrameStore() = default;
        FrameStore(const FrameStore&) = delete;
        FrameStore& operator=(const FrameStore&) = delete;
        ~FrameStore();
        void giveWay(int64_t bytes) override;
        int64_t yieldable() const override { return givable; }
        // Enlists with the budget, whose yielder it is until it is destroyed.
        void enlist();

        std::vector<Frame> frames;
        GifMemoryBudget::Charge charge;
        // What the draw scratch may grow to, taken from the charge.
        int64_t drawScratchBytes = 0;
        // The memory of the held frames that can be decoded when they are drawn.
        int64_t givable = 0;
        bool enlisted = false;
    };

    bool decodeBytes(const QByteArray& bytes, std::shared_ptr<GifMemoryBudget> budget,
                     const FileSpan& source);

    struct Palette {
        std::vector<QRgb> colours;
    };

    // What appending the frame takes besides its indices: its record, its palette, the tiles it
    // covers and what restoring the screen under it needs.
    int64_t appendBytes(const Frame& frame, const Palette* localPalette) const;
    // Appends a frame (its charge taken) and, when composed, draws its indices after the last
    // one and finds what it changes; when not, its change and opacity follow from its rectangle
    // and the frames before.
    void append(Frame frame, const uint8_t* indices, bool composed, const Palette* localPalette);
    void findChangesAfterTheLast(const std::vector<QRgb>& firstScreen);
    // The indices of the frame's rectangle: its own, or decoded from the file for one not held.
    const uint8_t* indicesOf(const Frame& frame);
    void draw(const Frame& frame, const uint8_t* indices);
    void dispose(const Frame& frame);

    std::unique_ptr<FrameStore> m_store;
    std::vector<Palette> m_palettes;
    GifSurface m_surface;
    // What lay under the last drawn frame that restores it (disposal 3).
    std::vector<QRgb> m_under;
    int m_shown = -1;
    int64_t m_opaquePixels = 0; // while decoding: opaque pixels of the surface
    // While decoding: what a frame's step touches as it was before, one buffer for all steps.
    std::vector<QRgb> m_decodeScratch;
    // A copy of the bytes while some frame is decoded when it is drawn and they lie in no file.
    QByteArray m_bytes;
    // Where the bytes lie in a file, read again for the frames decoded when they are drawn.
    FileSpan m_source;
    // The indices of a frame decoded when it is drawn: as large as the largest of them.
    std::vector<uint8_t> m_drawScratch;
    int32_t m_loopCount = 0;
};

} // namespace korvane
