#include "controls/pictures/GifAnimation.h"

#include "graphics/ByteView.h"
#include "graphics/GifFrameDecoder.h"
#include "graphics/ImageLimits.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace korvane {

namespace {

struct Palette {
    std::array<QRgb, 256> colours{};
    int count = 0;
};

// count entries of three bytes at pos; false when they do not fit.
bool readPalette(const ByteView& view, int64_t pos, int count, Palette& palette) {
    if (!view.has(pos, int64_t(count) * 3)) return false;
    for (int i = 0; i < count; ++i) {
        const int64_t at = pos + int64_t(i) * 3;
        palette.colours[size_t(i)] = qRgb(view.u8(at), view.u8(at + 1), view.u8(at + 2));
    }
    palette.count = count;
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

// The bounding rectangle of the pixels in which two images of one size differ.
QRect differingPixels(const QImage& a, const QImage& b) {
    int left = a.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(rowA, rowB, size_t(a.width()) * sizeof(QRgb)) == 0) continue;
        int first = 0;
        while (first < a.width() && rowA[first] == rowB[first])
            ++first;
        int last = a.width() - 1;
        while (rowA[last] == rowB[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool allOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

} // namespace

int32_t GifAnimation::delayFromHundredths(int64_t hundredths) {
    const int64_t ms = hundredths * 10;
    if (ms <= 0) return 1;
    return int32_t(std::min<int64_t>(ms, 65535));
}

bool GifAnimation::decode(const QByteArray& bytes) {
    m_frames.clear();
    m_screen = {};
    m_loopCount = 0;
    const ByteView view(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (!view.has(0, 13) || view.u8(0) != 'G' || view.u8(1) != 'I' || view.u8(2) != 'F')
        return false;
    const int32_t screenW = view.u16(6);
    const int32_t screenH = view.u16(8);
    if (!imaging::imageSizeAllowed(screenW, screenH)) return false;
    m_screen = {screenW, screenH};
    const uint8_t packed = view.u8(10);
    Palette global;
    int64_t pos = 13;
    if (packed & 0x80) {
        const int count = 2 << (packed & 7);
        if (!readPalette(view, pos, count, global)) return false;
        pos += int64_t(count) * 3;
    }

    // A file whose first frame follows the header directly (no looping or other extension
    // before it) shows that frame for 10 ms and keeps it under the next one: stored pages were
    // made with animations that play so.
    const int64_t headerEnd = pos;
    bool firstLeadsTheFile = false;

    const int64_t frameBytes = int64_t(screenW) * screenH * 4;
    QImage canvas(screenW, screenH, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    int32_t delayMs = 1;
    int32_t disposal = 0;
    int transparent = -1;
    bool pendingControl = false;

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
        const Palette* palette = &global;
        if (imageFlags & 0x80) {
            const int count = 2 << (imageFlags & 7);
            if (!readPalette(view, pos, count, local)) break;
            pos += int64_t(count) * 3;
            palette = &local;
        }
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
        if (width < 1 || height < 1 || palette->count == 0) continue;
        const auto indices =
            GifFrameDecoder::decode(view, dataStart, width, height, (imageFlags & 0x40) != 0);
        if (!indices) continue;
        if (m_frames.empty() && firstLeadsTheFile) {
            delayMs = 10;
            disposal = 0;
        }
        if (int64_t(m_frames.size() + 1) * frameBytes > kMaxComposedBytes ||
            int(m_frames.size()) >= kMaxFrames)
            break;

        const QImage before = disposal == 3 ? canvas.copy() : QImage();
        // The frame's pixels land on the screen; those outside it are clipped.
        for (int32_t y = 0; y < height; ++y) {
            const int32_t sy = top + y;
            if (sy >= screenH) break;
            auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(sy));
            const uint8_t* src = indices->data() + size_t(y) * size_t(width);
            for (int32_t x = 0; x < width; ++x) {
                const int32_t sx = left + x;
                if (sx >= screenW) break;
                const int index = src[x];
                if (index == transparent || index >= palette->count) continue;
                row[sx] = palette->colours[size_t(index)];
            }
        }
        Frame frame;
        frame.image = canvas.copy();
        frame.delayMs = delayMs;
        frame.disposal = disposal;
        frame.offset = {left, top};
        frame.size = {width, height};
        m_frames.push_back(std::move(frame));

        // What the next frame is drawn over.
        if (disposal == 2) {
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(QRect(left, top, width, height), Qt::transparent);
        } else if (disposal == 3) {
            canvas = before;
        }
    }
    findChanges();
    return !m_frames.empty();
}

void GifAnimation::findChanges() {
    // A player draws again only what a frame changes: an animation of a small moving part then
    // costs that part, not the whole screen, at every frame.
    for (size_t i = 0; i < m_frames.size(); ++i) {
        Frame& frame = m_frames[i];
        const Frame& before = m_frames[i == 0 ? m_frames.size() - 1 : i - 1];
        frame.changed = differingPixels(before.image, frame.image);
        frame.opaque = allOpaque(frame.image);
    }
}

} // namespace korvane
