#include "controls/pictures/GifAnimation.h"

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

// The pixels of a frame's own rectangle (the part on the screen) out of all its indices.
std::vector<uint8_t> clippedIndices(std::vector<uint8_t> all, const QRect& whole,
                                    const QRect& onScreen) {
    if (onScreen == whole) return all;
    std::vector<uint8_t> kept(size_t(onScreen.width()) * size_t(onScreen.height()));
    for (int y = 0; y < onScreen.height(); ++y) {
        const size_t from = size_t(onScreen.top() - whole.top() + y) * size_t(whole.width()) +
                            size_t(onScreen.left() - whole.left());
        std::copy_n(all.begin() + ptrdiff_t(from), onScreen.width(),
                    kept.begin() + ptrdiff_t(size_t(y) * size_t(onScreen.width())));
    }
    return kept;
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

bool GifAnimation::decode(const QByteArray& bytes, std::shared_ptr<GifMemoryBudget> budget) {
    *this = GifAnimation();
    m_charge = GifMemoryBudget::Charge(budget != nullptr ? std::move(budget)
                                                         : std::make_shared<GifMemoryBudget>());
    const ByteView view(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (!view.has(0, 13) || view.u8(0) != 'G' || view.u8(1) != 'I' || view.u8(2) != 'F')
        return false;
    const int32_t screenW = view.u16(6);
    const int32_t screenH = view.u16(8);
    if (!imaging::imageSizeAllowed(screenW, screenH)) return false;
    if (!m_charge.take(GifSurface::gridBytes({screenW, screenH}))) return false;
    m_surface.reset({screenW, screenH});
    const uint8_t packed = view.u8(10);
    Palette global;
    int64_t pos = 13;
    if (packed & 0x80) {
        const int count = 2 << (packed & 7);
        if (!readPalette(view, pos, count, global.colours)) return false;
        pos += int64_t(count) * 3;
    }
    if (!m_charge.take(int64_t(sizeof(Palette) + global.colours.size() * sizeof(QRgb))))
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

    while (view.has(pos, 1)) {
        const uint8_t block = view.u8(pos);
        if (block == 0x3B) break; // trailer
        if (block == 0x21) {
            if (!view.has(pos, 2)) break;
            const uint8_t label = view.u8(pos + 1);
            if (m_frames.empty() && !pendingControl) firstLeadsTheFile = pos == headerEnd;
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
        if (m_frames.empty() && !pendingControl) firstLeadsTheFile = pos == headerEnd;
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
        if (int(m_frames.size()) >= kMaxFrames) break;
        // The frame's pixels land on the screen; those outside it are never shown.
        const QRect whole(left, top, width, height);
        const QRect onScreen = whole & m_surface.rect();
        // A frame takes a byte for every pixel its data decodes, also for those off the screen,
        // which are dropped: a file of few bytes cannot make the animation decode more than its
        // budget. A frame that cannot fit is not decoded at all.
        const int64_t decoded = int64_t(width) * height;
        if (!m_charge.fits(decoded + m_surface.bytesToCover(onScreen))) break;
        auto indices =
            GifFrameDecoder::decode(view, dataStart, width, height, (imageFlags & 0x40) != 0);
        if (!indices) continue;
        if (m_frames.empty() && firstLeadsTheFile) {
            delayMs = 10;
            disposal = 0;
        }
        Frame frame;
        frame.rect = onScreen;
        frame.indices = clippedIndices(std::move(*indices), whole, onScreen);
        frame.palette = hasLocal ? uint32_t(m_palettes.size()) : 0;
        frame.transparent = transparent;
        frame.delayMs = delayMs;
        frame.disposal = disposal;
        if (!append(std::move(frame), decoded, hasLocal ? &local : nullptr)) break;
        if (m_frames.size() == 1) readPixels(m_surface, m_frames.front().rect, firstScreen);
    }
    m_decodeScratch = {};
    if (m_frames.empty()) {
        *this = GifAnimation();
        return false;
    }
    findChangesAfterTheLast(firstScreen);
    return true;
}

bool GifAnimation::append(Frame frame, int64_t decodedPixels, const Palette* localPalette) {
    const int64_t area = int64_t(frame.rect.width()) * frame.rect.height();
    const int64_t underGrowth =
        frame.disposal == 3 ? std::max<int64_t>(0, area - int64_t(m_under.size())) : 0;
    const int64_t paletteBytes =
        localPalette != nullptr
            ? int64_t(sizeof(Palette) + localPalette->colours.size() * sizeof(QRgb))
            : 0;
    if (!m_charge.take(int64_t(sizeof(Frame)) + decodedPixels + paletteBytes +
                       m_surface.bytesToCover(frame.rect) + underGrowth * int64_t(sizeof(QRgb))))
        return false;
    if (localPalette != nullptr) m_palettes.push_back(*localPalette);
    if (underGrowth > 0) m_under.resize(size_t(area));
    m_surface.cover(frame.rect);

    // The step from the last frame to this one touches this frame's rectangle and the last
    // one's where its disposal changes it; what differs there is what the step changes.
    QRegion touched(frame.rect);
    if (!m_frames.empty() && (m_frames.back().disposal == 2 || m_frames.back().disposal == 3))
        touched |= m_frames.back().rect;
    std::vector<QRgb>& before = m_decodeScratch;
    before.clear();
    for (const QRect& part : touched)
        readPixels(m_surface, part, before);
    if (!m_frames.empty()) dispose(m_frames.back());
    draw(frame);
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
    m_frames.push_back(std::move(frame));
    m_shown = int(m_frames.size()) - 1;
    return true;
}

void GifAnimation::findChangesAfterTheLast(const std::vector<QRgb>& firstScreen) {
    // The surface holds the last frame's screen; the first frame's screen is its own pixels on
    // a transparent screen. A player draws again only what a frame changes: an animation of a
    // small moving part then costs that part, not the whole screen, at every frame.
    const QRect first = m_frames.front().rect;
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
    m_frames.front().changed = changed.rect();
}

void GifAnimation::draw(const Frame& frame) {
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
        const uint8_t* from =
            frame.indices.data() + size_t(y - rect.top()) * width + size_t(x - rect.left());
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
    if (index >= m_frames.size() || int(index) == m_shown) return;
    if (m_shown >= 0 && int(index) == m_shown + 1) {
        dispose(m_frames[size_t(m_shown)]);
        draw(m_frames[index]);
    } else {
        m_surface.clear();
        draw(m_frames.front());
        for (size_t i = 1; i <= index; ++i) {
            dispose(m_frames[i - 1]);
            draw(m_frames[i]);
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
    const bool opaque = m_frames[size_t(m_shown)].opaque;
    if (opaque) {
        for (const QRect& beside : QRegion(area) - m_surface.rect())
            painter.fillRect(beside, back);
    } else {
        painter.fillRect(area, back);
    }
    m_surface.paint(painter, area, opaque, back);
}

} // namespace korvane
