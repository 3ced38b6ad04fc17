#include "controls/pictures/GifAnimation.h"

#include "core/BinaryFile.h"
#include "core/MappedFile.h"
#include "core/OpenFileCache.h"
#include "core/PathResolver.h"

#include "graphics/ByteView.h"
#include "graphics/GifFrameDecoder.h"
#include "graphics/ImageLimits.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <limits>

namespace korvane {

namespace {

// Pixels that decoding a frame when it is shown may reach beyond four times what it shows.
constexpr int64_t kFreeDecodePixels = int64_t(1) << 20;

// count entries of three bytes at pos; false when they do not fit.
bool readPalette(const ByteView& view, int64_t pos, int count, std::vector<QRgb>& colours) {
    if (!view.has(pos, int64_t(count) * 3)) return false;
    colours.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int64_t at = pos + int64_t(i) * 3;
        colours[size_t(i)] = qRgb(view.u8(at), view.u8(at + 1), view.u8(at + 2));
    }
    return true;
}

// The position after the data sub-blocks that start at pos (each a length byte and that many
// bytes, ending with a length of 0); -1 when they run past the end.
int64_t skipSubBlocks(const ByteView& view, int64_t pos) {
    while (view.has(pos, 1)) {
        const uint8_t length = view.u8(pos);
        if (length == 0) return pos + 1;
        pos += 1 + length;
    }
    return -1;
}

// The colour each index draws; 0 for the transparent index and for indices past the palette,
// which leave the screen as it is. Palette colours are opaque, so no colour drawn is 0.
std::array<QRgb, 256> colourTable(const std::vector<QRgb>& palette, int32_t transparent) {
    std::array<QRgb, 256> table{};
    std::copy_n(palette.begin(), std::min<size_t>(palette.size(), table.size()), table.begin());
    if (transparent >= 0 && transparent < 256) table[size_t(transparent)] = 0;
    return table;
}

// Appends the pixels of `area` on the surface, row by row.
void readPixels(const GifSurface& surface, const QRect& area, std::vector<QRgb>& out) {
    surface.forEachRun(area, [&](int, int, const QRgb* pixels, int count) {
        if (pixels != nullptr)
            out.insert(out.end(), pixels, pixels + count);
        else
            out.insert(out.end(), size_t(count), QRgb(0));
    });
}

// The pixels that decoding a frame reaches: its rows down to its last one on the screen (all
// rows of an interlaced frame) across its whole width; none for a frame off the screen.
int64_t decodeWorkOf(const GifAnimation::Frame& frame) {
    if (frame.rect.isEmpty()) return 0;
    const int64_t rows = frame.interlaced ? frame.whole.height()
                                          : int64_t(frame.rect.bottom() - frame.whole.top() + 1);
    return rows * frame.whole.width();
}

// Whether a frame may be decoded each time it is drawn: one much wider than the screen would
// cost far more at every show than what it shows.
bool decodableOnShow(const GifAnimation::Frame& frame) {
    const int64_t area = int64_t(frame.rect.width()) * frame.rect.height();
    return area > 0 && decodeWorkOf(frame) <= 4 * area + kFreeDecodePixels;
}

// A bounding rectangle grown one pixel at a time.
struct Bounds {
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = -1, bottom = -1;
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    QRect rect() const {
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
};

} // namespace

int32_t GifAnimation::delayFromHundredths(int64_t hundredths) {
    const int64_t ms = hundredths * 10;
    if (ms <= 0) return 1;
    return int32_t(std::min<int64_t>(ms, 65535));
}

GifAnimation::GifAnimation() : m_store(std::make_unique<FrameStore>()) {}
GifAnimation::~GifAnimation() = default;
GifAnimation::GifAnimation(GifAnimation&&) noexcept = default;
GifAnimation& GifAnimation::operator=(GifAnimation&&) noexcept = default;

GifAnimation::FrameStore::~FrameStore() {
    if (enlisted && charge.budget() != nullptr) charge.budget()->leave(*this);
}

void GifAnimation::FrameStore::enlist() {
    if (enlisted || charge.budget() == nullptr) return;
    charge.budget()->enlist(*this);
    enlisted = true;
}

void GifAnimation::FrameStore::giveWay(int64_t bytes) {
    // The last frames go first: the first ones of a round stay quick to show.
    int64_t given = 0;
    for (auto frame = frames.rbegin(); frame != frames.rend() && given < bytes; ++frame) {
        if (frame->decodedOnShow || frame->indices.empty() || !decodableOnShow(*frame)) continue;
        const int64_t area = int64_t(frame->indices.size());
        frame->indices = std::vector<uint8_t>(); // its memory goes, not only its contents
        frame->decodedOnShow = true;
        charge.give(area);
        charge.give(area, GifMemoryBudget::HeldFrames);
        givable -= area;
        // The scratch it is decoded into must hold it: that takes part of what it gave back.
        const int64_t scratchGrowth = std::max<int64_t>(0, area - drawScratchBytes);
        charge.take(scratchGrowth);
        drawScratchBytes += scratchGrowth;
        given += area - scratchGrowth;
    }
}

bool GifAnimation::decode(const QByteArray& bytes, std::shared_ptr<GifMemoryBudget> budget) {
    return decodeBytes(bytes, std::move(budget), FileSpan());
}

bool GifAnimation::decode(const QByteArray& bytes, const FileSpan& source,
                          std::shared_ptr<GifMemoryBudget> budget) {
    return decodeBytes(bytes, std::move(budget), source);
}

bool GifAnimation::decodeFile(const QString& path, qint64 maxBytes,
                              std::shared_ptr<GifMemoryBudget> budget) {
    // Which file was read is taken before its bytes are, so that the frames read again later
    // come from that file or from none.
    const QString nativePath = PathResolver::resolve(path);
    BinaryFile file;
    MappedFile mapped;
    if (!file.open(nativePath, BinaryFile::Mode::ReadOnly) || !mapped.map(path, maxBytes)) {
        *this = GifAnimation();
        return false;
    }
    const BinaryFile::Stamp stamp = file.stamp();
    const QByteArray bytes = mapped.bytes();
    return decodeBytes(bytes, std::move(budget),
                       FileSpan{nativePath, stamp.device, stamp.inode, 0, bytes.size()});
}

bool GifAnimation::decodeBytes(const QByteArray& bytes, std::shared_ptr<GifMemoryBudget> budget,
                               const FileSpan& source) {
    *this = GifAnimation();
    m_store->charge = GifMemoryBudget::Charge(
        budget != nullptr ? std::move(budget) : std::make_shared<GifMemoryBudget>());
    GifMemoryBudget::Charge& charge = m_store->charge;
    std::vector<Frame>& frames = m_store->frames;
    const GifMemoryBudget::Yielder* self = m_store.get();
    const ByteView view(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (!view.has(0, 13) || view.u8(0) != 'G' || view.u8(1) != 'I' || view.u8(2) != 'F')
        return false;
    const int32_t screenW = view.u16(6);
    const int32_t screenH = view.u16(8);
    if (!imaging::imageSizeAllowed(screenW, screenH)) return false;
    if (!charge.takeMakingRoom(GifSurface::gridBytes({screenW, screenH}), self)) return false;
    m_surface.reset({screenW, screenH});
    const uint8_t packed = view.u8(10);
    Palette global;
    int64_t pos = 13;
    if (packed & 0x80) {
        const int count = 2 << (packed & 7);
        if (!readPalette(view, pos, count, global.colours)) return false;
        pos += int64_t(count) * 3;
    }
    if (!charge.takeMakingRoom(int64_t(sizeof(Palette) + global.colours.size() * sizeof(QRgb)),
                               self))
        return false;
    m_palettes.push_back(std::move(global));

    // A file whose first frame follows the header directly (no looping or other extension
    // before it) shows that frame for 10 ms and keeps it under the next one: stored pages were
    // made with animations that play so.
    const int64_t headerEnd = pos;
    bool firstLeadsTheFile = false;

    int32_t delayMs = 1;
    int32_t disposal = 0;
    int transparent = -1;
    bool pendingControl = false;
    // The screen after the first frame, over its rectangle: what the last frame changes is
    // found against it once all are read.
    std::vector<QRgb> firstScreen;
    // An animation holds decoded frames up to half of what its window's share has free when it
    // loads, less what a surface over the whole screen takes: however long the first animation
    // of a page, the next ones find the other half.
    const int64_t holdLimit =
        std::min(charge.available() - m_surface.bytesToCover(m_surface.rect()),
                 charge.available(GifMemoryBudget::HeldFrames)) /
        2;
    int64_t heldIndexBytes = 0;
    // Whether the surface holds the screen of the last frame appended.
    bool composing = true;
    std::vector<uint8_t> decodeBuffer;

    while (view.has(pos, 1)) {
        const uint8_t block = view.u8(pos);
        if (block == 0x3B) break; // trailer
        if (block == 0x21) {
            if (!view.has(pos, 2)) break;
            const uint8_t label = view.u8(pos + 1);
            if (frames.empty() && !pendingControl) firstLeadsTheFile = pos == headerEnd;
            if (label == 0xF9 && view.has(pos + 2, 6) && view.u8(pos + 2) >= 4) {
                const uint8_t flags = view.u8(pos + 3);
                disposal = (flags >> 2) & 7;
                delayMs = delayFromHundredths(view.u16(pos + 4));
                transparent = (flags & 1) ? view.u8(pos + 6) : -1;
                pendingControl = true;
            } else if (label == 0xFF && view.has(pos + 2, 12) && view.u8(pos + 2) == 11 &&
                       std::equal(bytes.constData() + pos + 3, bytes.constData() + pos + 14,
                                  "NETSCAPE2.0") &&
                       view.has(pos + 14, 4) && view.u8(pos + 14) >= 3 && view.u8(pos + 15) == 1) {
                m_loopCount = view.u16(pos + 16);
            }
            const int64_t next = skipSubBlocks(view, pos + 2);
            if (next <= pos) break;
            pos = next;
            continue;
        }
        if (block != 0x2C || !view.has(pos, 10)) break;
        if (frames.empty() && !pendingControl) firstLeadsTheFile = pos == headerEnd;
        // An image descriptor: its rectangle, its colours, then its LZW data.
        const int32_t left = view.u16(pos + 1), top = view.u16(pos + 3);
        const int32_t width = view.u16(pos + 5), height = view.u16(pos + 7);
        const uint8_t imageFlags = view.u8(pos + 9);
        pos += 10;
        Palette local;
        bool hasLocal = false;
        if (imageFlags & 0x80) {
            const int count = 2 << (imageFlags & 7);
            if (!readPalette(view, pos, count, local.colours)) break;
            pos += int64_t(count) * 3;
            hasLocal = true;
        }
        const Palette& palette = hasLocal ? local : m_palettes.front();
        const int64_t dataStart = pos;
        const int64_t next = skipSubBlocks(view, pos + 1);
        if (next <= pos) break;
        pos = next;
        const bool control = pendingControl;
        pendingControl = false;
        if (!control) {
            delayMs = GifAnimation::delayFromHundredths(10);
            disposal = 0;
            transparent = -1;
        }
        if (width < 1 || height < 1 || palette.colours.empty()) continue;
        if (int(frames.size()) >= kMaxFrames) break;
        const bool interlaced = (imageFlags & 0x40) != 0;
        if (!GifFrameDecoder::usable(view, dataStart, width, height)) continue;
        if (frames.empty() && firstLeadsTheFile) {
            delayMs = 10;
            disposal = 0;
        }
        // The frame's pixels land on the screen; those outside it are never shown, and a frame
        // wholly off the screen is never decoded.
        Frame frame;
        frame.whole = QRect(left, top, width, height);
        frame.rect = frame.whole & m_surface.rect();
        frame.interlaced = interlaced;
        frame.palette = hasLocal ? uint32_t(m_palettes.size()) : 0;
        frame.transparent = transparent;
        frame.delayMs = delayMs;
        frame.disposal = disposal;
        frame.data = dataStart;
        frame.dataEnd = next;
        const int64_t area = int64_t(frame.rect.width()) * frame.rect.height();
        const Palette* localPalette = hasLocal ? &local : nullptr;
        const int64_t decodeWork = decodeWorkOf(frame);

        // While the screen is composed frame after frame, each frame is decoded now, within
        // the pixels the window may decode while loading: what it changes is then known
        // exactly. Decoding stops at the last row on the screen.
        bool decodedNow = false;
        if (composing && area > 0) {
            composing = charge.take(decodeWork, GifMemoryBudget::LoadPixels);
            if (composing) {
                decodeBuffer.resize(size_t(area));
                const QRect part = frame.rect.translated(-frame.whole.topLeft());
                decodedNow = GifFrameDecoder::decodePart(
                    view, dataStart, width, height, interlaced,
                    {part.left(), part.top(), part.width(), part.height()}, decodeBuffer.data());
                composing = decodedNow;
            }
        }
        // A frame is held while the animation's share lasts; any other is decoded again from
        // the file's bytes when it is drawn, which needs the bytes and one buffer as large as
        // the largest such frame. Held frames take only what is free; what the animation
        // cannot play without, other animations' held frames give way for.
        const int64_t base = appendBytes(frame, localPalette);
        const bool hold = area > 0 && decodedNow && heldIndexBytes + area <= holdLimit &&
                          charge.fits(base + area);
        if (hold) {
            charge.take(base + area);
            charge.take(area, GifMemoryBudget::HeldFrames);
            heldIndexBytes += area;
            if (decodableOnShow(frame)) m_store->givable += area;
            frame.indices.assign(decodeBuffer.begin(), decodeBuffer.begin() + ptrdiff_t(area));
        } else if (area == 0) {
            // A frame off the screen is its record and nothing more.
            if (!charge.takeMakingRoom(base, self)) break;
        } else {
            // A frame much wider than the screen would cost far more at every show than what it
            // shows: it is left out with the frames after it.
            if (!decodableOnShow(frame)) break;
            const int64_t scratchGrowth = std::max<int64_t>(0, area - m_store->drawScratchBytes);
            // Bytes that lie in a file are read there again: only bytes of no file are copied.
            const bool copy = m_bytes.isNull() && source.isNull();
            if (!charge.takeMakingRoom(base + scratchGrowth, self)) break;
            if (!charge.take(copy ? int64_t(bytes.size()) : 0, GifMemoryBudget::FileBytes)) {
                charge.give(base + scratchGrowth);
                break;
            }
            m_store->drawScratchBytes += scratchGrowth;
            if (copy) m_bytes = bytes;
            frame.decodedOnShow = true;
        }
        append(std::move(frame), decodeBuffer.data(), composing, localPalette);
        if (composing) m_shown = int(frames.size()) - 1;
        if (frames.size() == 1) readPixels(m_surface, frames.front().rect, firstScreen);
    }
    // Its memory goes with it: what was read once over a whole screen is not kept for nothing.
    m_decodeScratch = std::vector<QRgb>();
    if (frames.empty()) {
        *this = GifAnimation();
        return false;
    }
    m_source = source;
    // Frames that can be read again can give way to another animation's needs.
    if (!m_source.isNull() || !m_bytes.isNull()) m_store->enlist();
    if (composing)
        findChangesAfterTheLast(firstScreen);
    else
        frames.front().changed = m_surface.rect();
    return true;
}

size_t GifAnimation::heldFrames() const {
    return size_t(std::count_if(m_store->frames.begin(), m_store->frames.end(),
                                [](const Frame& frame) { return frame.held(); }));
}

int64_t GifAnimation::appendBytes(const Frame& frame, const Palette* localPalette) const {
    const int64_t area = int64_t(frame.rect.width()) * frame.rect.height();
    const int64_t underGrowth =
        frame.disposal == 3 ? std::max<int64_t>(0, area - int64_t(m_under.size())) : 0;
    const int64_t paletteBytes =
        localPalette != nullptr
            ? int64_t(sizeof(Palette) + localPalette->colours.size() * sizeof(QRgb))
            : 0;
    return int64_t(sizeof(Frame)) + paletteBytes + m_surface.bytesToCover(frame.rect) +
           underGrowth * int64_t(sizeof(QRgb));
}

void GifAnimation::append(Frame frame, const uint8_t* indices, bool composed,
                          const Palette* localPalette) {
    const int64_t area = int64_t(frame.rect.width()) * frame.rect.height();
    if (localPalette != nullptr) m_palettes.push_back(*localPalette);
    if (frame.disposal == 3 && area > int64_t(m_under.size())) m_under.resize(size_t(area));
    m_surface.cover(frame.rect);
    const Frame* last = m_store->frames.empty() ? nullptr : &m_store->frames.back();
    const bool lastClears = last != nullptr && (last->disposal == 2 || last->disposal == 3);

    if (!composed) {
        // Not composed: the step touches this frame's rectangle and the last one's where its
        // disposal changes it. Drawing over an opaque screen that nothing cleared leaves it
        // opaque, as the transparent index and indices past the palette leave it as it is.
        frame.changed = lastClears ? frame.rect | last->rect : frame.rect;
        frame.opaque = last != nullptr && last->opaque && !lastClears;
        m_store->frames.push_back(std::move(frame));
        return;
    }

    // The step from the last frame to this one touches this frame's rectangle and the last
    // one's where its disposal changes it; what differs there is what the step changes.
    QRegion touched(frame.rect);
    if (lastClears) touched |= last->rect;
    std::vector<QRgb>& before = m_decodeScratch;
    before.clear();
    for (const QRect& part : touched)
        readPixels(m_surface, part, before);
    if (last != nullptr) dispose(*last);
    draw(frame, indices);
    Bounds changed;
    size_t at = 0;
    int64_t opaqueGained = 0;
    for (const QRect& part : touched)
        m_surface.forEachRun(part, [&](int x, int y, const QRgb* pixels, int count) {
            for (int i = 0; i < count; ++i, ++at) {
                const QRgb now = pixels != nullptr ? pixels[i] : 0;
                if (now == before[at]) continue;
                changed.add(x + i, y);
                opaqueGained += (qAlpha(now) == 255 ? 1 : 0) - (qAlpha(before[at]) == 255 ? 1 : 0);
            }
        });
    m_opaquePixels += opaqueGained;
    frame.changed = changed.rect();
    frame.opaque = m_opaquePixels == int64_t(m_surface.size().width()) * m_surface.size().height();
    m_store->frames.push_back(std::move(frame));
}

void GifAnimation::findChangesAfterTheLast(const std::vector<QRgb>& firstScreen) {
    // The surface holds the last frame's screen; the first frame's screen is its own pixels on
    // a transparent screen. A player draws again only what a frame changes: an animation of a
    // small moving part then costs that part, not the whole screen, at every frame.
    const QRect first = m_store->frames.front().rect;
    Bounds changed;
    m_surface.forEachRun(m_surface.rect(), [&](int x, int y, const QRgb* pixels, int count) {
        if (pixels == nullptr) return;
        for (int i = 0; i < count; ++i) {
            const QRgb expected =
                first.contains(x + i, y)
                    ? firstScreen[size_t(y - first.top()) * size_t(first.width()) +
                                  size_t(x + i - first.left())]
                    : 0;
            if (pixels[i] != expected) changed.add(x + i, y);
        }
    });
    m_store->frames.front().changed = changed.rect();
}

const uint8_t* GifAnimation::indicesOf(const Frame& frame) {
    if (frame.held()) return frame.indices.data();
    // The buffer's size was taken from the budget when the frame came to be decoded on show.
    const size_t area = size_t(frame.rect.width()) * size_t(frame.rect.height());
    if (m_drawScratch.size() < area) m_drawScratch.resize(area);
    // The frame's bytes: in the copy, or read again from the file. A file changed since it was
    // loaded gives other bytes or too few, which decode as far as they go.
    QByteArray read;
    int64_t start = frame.data;
    if (m_bytes.isNull()) {
        read = OpenFileCache::read(m_source, frame.data, frame.dataEnd - frame.data);
        start = 0;
    }
    const QByteArray& bytes = m_bytes.isNull() ? read : m_bytes;
    const ByteView view(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    const QRect part = frame.rect.translated(-frame.whole.topLeft());
    if (!GifFrameDecoder::decodePart(
            view, start, frame.whole.width(), frame.whole.height(), frame.interlaced,
            {part.left(), part.top(), part.width(), part.height()}, m_drawScratch.data()))
        std::fill_n(m_drawScratch.begin(), area, uint8_t(0));
    return m_drawScratch.data();
}

void GifAnimation::draw(const Frame& frame, const uint8_t* indices) {
    if (frame.rect.isEmpty()) return;
    const QRect& rect = frame.rect;
    if (frame.disposal == 3) {
        size_t at = 0;
        m_surface.forEachRun(rect, [&](int, int, QRgb* pixels, int count) {
            if (pixels != nullptr) std::copy_n(pixels, count, m_under.begin() + ptrdiff_t(at));
            at += size_t(count);
        });
    }
    const std::array<QRgb, 256> colours =
        colourTable(m_palettes[frame.palette].colours, frame.transparent);
    const size_t width = size_t(rect.width());
    m_surface.forEachRun(rect, [&](int x, int y, QRgb* pixels, int count) {
        if (pixels == nullptr) return;
        const uint8_t* from = indices + size_t(y - rect.top()) * width + size_t(x - rect.left());
        for (int i = 0; i < count; ++i) {
            const QRgb colour = colours[from[i]];
            if (colour != 0) pixels[i] = colour;
        }
    });
}

void GifAnimation::dispose(const Frame& frame) {
    if (frame.disposal == 2) {
        m_surface.forEachRun(frame.rect, [](int, int, QRgb* pixels, int count) {
            if (pixels != nullptr) std::fill_n(pixels, count, QRgb(0));
        });
    } else if (frame.disposal == 3) {
        size_t at = 0;
        m_surface.forEachRun(frame.rect, [&](int, int, QRgb* pixels, int count) {
            if (pixels != nullptr) std::copy_n(m_under.begin() + ptrdiff_t(at), count, pixels);
            at += size_t(count);
        });
    }
}

void GifAnimation::showFrame(size_t index) {
    if (index >= m_store->frames.size() || int(index) == m_shown) return;
    if (m_shown >= 0 && int(index) == m_shown + 1) {
        dispose(m_store->frames[size_t(m_shown)]);
        draw(m_store->frames[index], indicesOf(m_store->frames[index]));
    } else {
        m_surface.clear();
        draw(m_store->frames.front(), indicesOf(m_store->frames.front()));
        for (size_t i = 1; i <= index; ++i) {
            dispose(m_store->frames[i - 1]);
            draw(m_store->frames[i], indicesOf(m_store->frames[i]));
        }
    }
    m_shown = int(index);
}

void GifAnimation::paint(QPainter& painter, const QRect& area, const QColor& back) const {
    if (m_shown < 0) {
        painter.fillRect(area, back);
        return;
    }
    // An opaque screen hides the back colour: it is copied as it is, and the back colour shows
    // only beside it.
    const bool opaque = m_store->frames[size_t(m_shown)].opaque;
    if (opaque) {
        for (const QRect& beside : QRegion(area) - m_surface.rect())
            painter.fillRect(beside, back);
    } else {
        painter.fillRect(area, back);
    }
    m_surface.paint(painter, area, opaque, back);
}

} // namespace korvane
