/*
 * Draws and blends pictures onto 32-bit pixels in memory or through a painter owned by the caller.
 * Pixels are reached through a QPainter made on first use or directly through m_bits; the direct
 * paths end that painter first, so that its work is done before they touch the bytes. Copies and
 * scaled blends cut the source area out as a QImage and pass it through drawArea() to drawImage(),
 * which adds m_base, the step from device rows to memory rows. Unscaled blends and 24-bit
 * transfers work on the bytes where there are any.
 */
#include "graphics/DeviceContext.h"

#include "core/RowBands.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvane {

DeviceContext::DeviceContext() = default;

DeviceContext::DeviceContext(QImage& image) {
    if (image.isNull()) return;
    // Both accepted formats have 32 bits a pixel, blue first in memory, which the direct paths
    // rely on. The conversion changes the caller's image itself, and bits() is asked for
    // afterwards because converting can move the pixels.
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Only the address is kept, so the caller's image must outlive its use here.
    m_target = &image;
    m_bits = image.bits();
    m_width = image.width();
    m_height = image.height();
    // Rows of a Qt image may be padded; 32-bit rows never are.
}

DeviceContext::DeviceContext(QPainter& painter) : m_external(&painter) {
    m_base = painter.worldTransform();
}

DeviceContext::~DeviceContext() {
    // A painter has to end before the image it draws on goes away, whatever order the members are
    // destroyed in.
    endPainting();
}

void DeviceContext::selectPixels(uint8_t* bits, int32_t width, int32_t height, bool bottomUp) {
    // Dropping the old pixels first means that refused arguments leave no pixels selected, not the
    // previous ones. With a caller's painter neither step changes anything.
    deselectPixels();
    if (bits == nullptr || width < 1 || height < 1 || m_external) return;
    // The view shares the caller's memory without copying it, so bits must stay valid until they
    // are deselected.
    m_view = QImage(bits, width, height, qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied);
    m_target = &m_view;
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_bottomUp = bottomUp;
    // Rows from the bottom: device row y lies at memory row height - 1 - y.
    m_base = bottomUp ? QTransform(1, 0, 0, -1, 0, height) : QTransform();
}

void DeviceContext::deselectPixels() {
    if (m_external) return;
    endPainting();
    m_view = QImage();
    m_target = nullptr;
    m_bits = nullptr;
    m_width = 0;
    m_height = 0;
    m_bottomUp = false;
    m_base = QTransform();
}

// Gives the caller's painter, or one made at first need and kept until endPainting(); null when
// there is no target. A new painter starts with m_base, and drawImage() sets its own transform for
// each drawing.
QPainter* DeviceContext::painter() {
    if (m_external) return m_external;
    if (!m_target) return nullptr;
    if (!m_ownPainter) {
        m_ownPainter = std::make_unique<QPainter>(m_target);
        m_ownPainter->setWorldTransform(m_base);
    }
    return m_ownPainter.get();
}

void DeviceContext::endPainting() {
    if (m_ownPainter) {
        m_ownPainter->end();
        m_ownPainter.reset();
    }
}

// Returns 0 and changes nothing for a mode out of range, otherwise the mode before, so that a
// caller can put it back. HALFTONE alone makes resized copies and blends smooth.
int32_t DeviceContext::SetStretchBltMode(int32_t mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int32_t previous = m_stretchMode;
    m_stretchMode = mode;
    return previous;
}

// The sums are formed in 64 bits, so an x near the 32-bit limit cannot wrap round and pass.
// Without direct pixels the answer is false, so a context on a caller's painter cannot serve as a
// source.
bool DeviceContext::containsArea(int32_t x, int32_t y, int32_t width, int32_t height) const {
    return m_bits != nullptr && x >= 0 && y >= 0 && width >= 1 && height >= 1 &&
           int64_t(x) + width <= m_width && int64_t(y) + height <= m_height;
}

// The area must have passed containsArea(). Copying it also lets a context be its own source: the
// drawing reads the pixels as they were before it.
QImage DeviceContext::sourceArea(int32_t x, int32_t y, int32_t width, int32_t height,
                                 bool opaque) const {
    QImage area(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int32_t row = 0; row < height; ++row) {
        auto* out = area.scanLine(row);
        std::memcpy(out, pixelAt(x, y + row), size_t(width) * 4);
        if (opaque)
            for (int32_t col = 0; col < width; ++col)
                out[col * 4 + 3] = 255;
    }
    return area;
}

// Maps x to left + right - x, and y likewise, so the rectangle lands on itself: between 10 and 30,
// the point 12 goes to 28.
QTransform DeviceContext::mirrorWithin(const QRectF& rect, bool horizontal, bool vertical) {
    return QTransform(horizontal ? -1 : 1, 0, 0, vertical ? -1 : 1,
                      horizontal ? rect.left() + rect.right() : 0,
                      vertical ? rect.top() + rect.bottom() : 0);
}

bool DeviceContext::drawImage(const QTransform& world, const QRectF& target, const QImage& image,
                              const QRectF& source, QPainter::CompositionMode mode, qreal opacity,
                              bool smooth) {
    QPainter* p = painter();
    if (!p) return false;
    // Qt applies the left factor first: the caller's transform, then the base.
    QTransform full = world * m_base;
    QImage picture = image;
    QRectF from = source;
    const bool turned = full.m12() != 0 || full.m21() != 0;
    const bool flipX = full.m11() < 0, flipY = full.m22() < 0;
    if (!turned && (flipX || flipY)) {
        // A mirrored copy drawn mirrored back within the target gives the same picture.
        const QRect area = source.toAlignedRect() & image.rect();
        picture = image.copy(area).mirrored(flipX, flipY);
        // Mirroring moves the source within the copy: in a copy 10 wide, a source from 2 to 5
        // starts at 10 - 5 = 5 afterwards.
        from = QRectF(flipX ? area.right() + 1 - source.right() : source.left() - area.left(),
                      flipY ? area.bottom() + 1 - source.bottom() : source.top() - area.top(),
                      source.width(), source.height());
        full = mirrorWithin(target, flipX, flipY) * full;
    }
    // The painter may be the caller's, so its transform, mode, opacity and hints are put back
    // after the drawing.
    p->save();
    p->setWorldTransform(full);
    p->setCompositionMode(mode);
    p->setOpacity(opacity);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p->drawImage(target, picture, from);
    p->restore();
    return true;
}

bool DeviceContext::drawArea(const QRect& target, const QImage& area,
                             QPainter::CompositionMode mode, qreal opacity, bool smooth) {
    // A negative size spans left of (above) the corner and mirrors the picture.
    const qreal left = std::min<qreal>(target.x(), qreal(target.x()) + target.width());
    const qreal top = std::min<qreal>(target.y(), qreal(target.y()) + target.height());
    const QRectF rect(left, top, std::abs(qreal(target.width())), std::abs(qreal(target.height())));
    // An x of 10 with width -4 gives the rectangle from 6 to 10, mirrored within itself.
    return drawImage(mirrorWithin(rect, target.width() < 0, target.height() < 0), rect, area,
                     QRectF(area.rect()), mode, opacity, smooth);
}

bool DeviceContext::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height,
                           DeviceContext& source, int32_t sourceX, int32_t sourceY) {
    return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height);
}

bool DeviceContext::StretchBlt(int32_t x, int32_t y, int32_t width, int32_t height,
                               DeviceContext& source, int32_t sourceX, int32_t sourceY,
                               int32_t sourceWidth, int32_t sourceHeight) {
    // Negative target sizes pass and mirror the picture, while the source area has to be positive
    // and wholly inside its surface.
    if (width == 0 || height == 0) return false;
    if (!source.containsArea(sourceX, sourceY, sourceWidth, sourceHeight)) return false;
    const QImage area = source.sourceArea(sourceX, sourceY, sourceWidth, sourceHeight, false);
    return drawArea(QRect(x, y, width, height), area, QPainter::CompositionMode_Source, 1.0,
                    m_stretchMode == HALFTONE);
}

bool DeviceContext::AlphaBlend(int32_t x, int32_t y, int32_t width, int32_t height,
                               DeviceContext& source, int32_t sourceX, int32_t sourceY,
                               int32_t sourceWidth, int32_t sourceHeight,
                               const BlendFunction& blend) {
    if (width < 1 || height < 1 || blend.BlendOp != AC_SRC_OVER) return false;
    if (!source.containsArea(sourceX, sourceY, sourceWidth, sourceHeight)) return false;
    if (blend.SourceConstantAlpha == 0) return true;
    if (m_bits && width == sourceWidth && height == sourceHeight) {
        blendUnscaled(x, y, width, height, source, sourceX, sourceY, blend);
        return true;
    }
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    const QImage area = source.sourceArea(sourceX, sourceY, sourceWidth, sourceHeight, !perPixel);
    return drawArea(QRect(x, y, width, height), area, QPainter::CompositionMode_SourceOver,
                    blend.SourceConstantAlpha / 255.0, m_stretchMode == HALFTONE);
}

namespace {

// x / 255, rounded.
inline uint32_t div255(uint32_t x) {
    // Rounds a product of two bytes without a division: 127 * 200 = 25400 becomes 25528, adding
    // 25528 >> 8 = 99 makes 25627, and the last shift gives 100, where 25400 / 255 is 99.6.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// div255 on eight 16-bit lanes: every value it meets here fits them.
inline __m128i div255Lanes(__m128i x) {
    // The largest product, 255 * 255 = 65025, grows to 65407 at most, below the lane's limit of
    // 65536.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels of the blend, widened to 16 bits a byte.
inline __m128i blendTwo(__m128i source, __m128i destination, uint32_t c) {
    if (c != 255) source = div255Lanes(_mm_mullo_epi16(source, _mm_set1_epi16(int16_t(c))));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)),
                                              _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    // The sum can reach 510, which still fits a lane; the pack in blendFour() limits it to 255.
    return _mm_add_epi16(source, div255Lanes(_mm_mullo_epi16(destination, keep)));
}

// Four pixels at once, byte for byte what the one-pixel steps below give: the source alpha stands
// in every byte's sum, 255 without per-pixel alpha, the saturating pack is the limit of 255, and
// a pixel of alpha 0 leaves the destination as it was.
inline void blendFour(const uint8_t* s, uint8_t* d, uint32_t c, bool perPixel) {
    const __m128i zero = _mm_setzero_si128(), alphaBytes = _mm_set1_epi32(int32_t(0xFF000000u));
    __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    if (!perPixel) source = _mm_or_si128(source, alphaBytes);
    const __m128i blended = _mm_packus_epi16(
        blendTwo(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero), c),
        blendTwo(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero), c));
    // The test uses the alpha before it is scaled by c, as blendOne() does. Without it, colour
    // bytes above 0 in a pixel of alpha 0 would be added to the destination.
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(source, alphaBytes), zero);
    const __m128i result =
        _mm_or_si128(_mm_and_si128(clear, destination), _mm_andnot_si128(clear, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), result);
}

// One pixel of the blend: each byte becomes source * c + destination * (1 - source alpha * c).
inline void blendOne(const uint8_t* s, uint8_t* d, uint32_t c, bool perPixel) {
    const uint32_t a = perPixel ? s[3] : 255;
    if (a == 0) return;
    if (c == 255 && a == 255) {
        std::memcpy(d, s, 3);
        d[3] = 255;
        return;
    }
    const uint32_t sa = c == 255 ? a : div255(a * c);
    // With c = 255, a source byte of 100 with alpha 128 over 200 gives 100 + div255(200 * 127) =
    // 200.
    for (int i = 0; i < 3; ++i) {
        const uint32_t sc = c == 255 ? s[i] : div255(s[i] * c);
        d[i] = uint8_t(std::min<uint32_t>(255, sc + div255(d[i] * (255 - sa))));
    }
    d[3] = uint8_t(std::min<uint32_t>(255, sa + div255(d[3] * (255 - sa))));
}

// Whether four source pixels all have alpha 0, which the blend passes over untouched.
inline bool fourClear(const uint8_t* s) {
    const __m128i alpha = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                        _mm_set1_epi32(int32_t(0xFF000000u)));
    // The mask clears the colour bytes, so all 16 bytes equal 0 just when the four alphas do.
    return _mm_movemask_epi8(_mm_cmpeq_epi8(alpha, _mm_setzero_si128())) == 0xFFFF;
}

void blendRow(const uint8_t* s, uint8_t* d, int64_t count, uint32_t c, bool perPixel) {
    int64_t i = 0;
    while (i + 4 <= count) {
        // Turned and shaped pictures carry wide transparent margins: pass them by in runs.
        if (perPixel && fourClear(s)) {
            do {
                i += 4, s += 16, d += 16;
            } while (i + 4 <= count && fourClear(s));
            continue;
        }
        blendFour(s, d, c, perPixel);
        i += 4, s += 16, d += 16;
    }
    // Up to three pixels are left over; blendFour() would read and write past the end of the row.
    for (; i < count; ++i, s += 4, d += 4)
        blendOne(s, d, c, perPixel);
}

} // namespace

// The system blend without resizing, straight in memory. Rows are independent, so large areas
// are shared out among threads, unless source and destination are the same pixels, where the
// order of the rows decides what overlapping areas read.
void DeviceContext::blendUnscaled(int32_t x, int32_t y, int32_t width, int32_t height,
                                  const DeviceContext& source, int32_t sourceX, int32_t sourceY,
                                  const BlendFunction& blend) {
    endPainting();
    // Only the destination is clipped, since AlphaBlend() has checked the source area, and the
    // source start moves along with it. With x = -3 and width 10 on a wide enough surface, x0 is
    // 0, seven pixels are blended and reading starts at sourceX + 3.
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + width, m_width);
    const int64_t y0 = std::max<int64_t>(y, 0);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, m_height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t c = blend.SourceConstantAlpha;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    auto blendRows = [&](int32_t first, int32_t end) {
        for (int64_t dy = y0 + first; dy < y0 + end; ++dy)
            blendRow(source.pixelAt(int32_t(sourceX + (x0 - x)), int32_t(sourceY + (dy - y))),
                     pixelAt(int32_t(x0), int32_t(dy)), x1 - x0, c, perPixel);
    };
    if (source.m_bits == m_bits)
        blendRows(0, int32_t(y1 - y0));
    else
        forEachRowBand(int32_t(y1 - y0), x1 - x0, blendRows);
}

int64_t DeviceContext::rowBytes24(int32_t width) {
    // Rows are padded to whole 4-byte units, as in 24-bit bitmaps: width 5 has 15 bytes of pixels
    // and takes 16.
    return width < 1 ? 0 : (24 * int64_t(width) + 31) / 32 * 4;
}

bool DeviceContext::captureRows24(int32_t x, int32_t y, int32_t width, int32_t height,
                                  std::vector<uint8_t>& bits) {
    if (width < 1 || height < 1 || !m_bits) return false;
    const int64_t stride = rowBytes24(width);
    bits.assign(size_t(stride * height), 0);
    endPainting();
    // Only the part of the area that lies on the surface is read; the rest stays black.
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + width, m_width);
    const int64_t y0 = std::max<int64_t>(y, 0);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, m_height);
    for (int64_t dy = y0; dy < y1; ++dy) {
        // Rows are stored from the bottom up, so the area's top row, dy = y, goes to the last row
        // of the buffer. Adding (x0 - x) * 3 leaves the columns left of the surface black.
        uint8_t* out = bits.data() + (height - 1 - (dy - y)) * stride + (x0 - x) * 3;
        const uint8_t* in = pixelAt(int32_t(x0), int32_t(dy));
        for (int64_t dx = x0; dx < x1; ++dx, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return true;
}

bool DeviceContext::writeRows24(int32_t x, int32_t y, int32_t width, int32_t height,
                                const uint8_t* bits) {
    if (width < 1 || height < 1 || bits == nullptr || !isDrawable()) return false;
    const int64_t stride = rowBytes24(width);
    // A caller's painter offers no bytes to write to, so the rows become an opaque image, top row
    // first, and are drawn at their own size.
    if (!m_bits) {
        QImage area(width, height, QImage::Format_RGB32);
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* in = bits + (height - 1 - row) * stride;
            auto* out = reinterpret_cast<uint32_t*>(area.scanLine(row));
            for (int32_t col = 0; col < width; ++col, in += 3)
                out[col] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
        }
        return drawArea(QRect(x, y, width, height), area, QPainter::CompositionMode_Source, 1.0,
                        false);
    }
    endPainting();
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + width, m_width);
    const int64_t y0 = std::max<int64_t>(y, 0);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, m_height);
    for (int64_t dy = y0; dy < y1; ++dy) {
        const uint8_t* in = bits + (height - 1 - (dy - y)) * stride + (x0 - x) * 3;
        uint8_t* out = pixelAt(int32_t(x0), int32_t(dy));
        for (int64_t dx = x0; dx < x1; ++dx, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // The 24-bit data carries no alpha, so written pixels become opaque.
            out[3] = 255;
        }
    }
    return true;
}

} // namespace korvane
