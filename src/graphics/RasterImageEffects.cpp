// Colour effects that change the image's own pixels: inversion, a colour key, mirroring.
#include "graphics/RasterImage.h"

#include "graphics/ImageReaderSupport.h"

#include <algorithm>
#include <cstring>

namespace korvane {

// Works in premultiplied terms: at alpha 128 a colour byte of 100 becomes 28, and a second call
// brings back 100. The result never exceeds the alpha, so the pixel stays premultiplied.
bool RasterImage::invertColours() {
    if (m_pixels.empty()) return false;
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        uint8_t* p = m_pixels.data() + i;
        const uint8_t a = p[3];
        if (a == 0) continue;
        // The complement under the same alpha; a colour above its alpha is not premultiplied
        // and is left as it is.
        for (int c = 0; c < 3; ++c)
            if (p[c] <= a) p[c] = uint8_t(a - p[c]);
    }
    return true;
}

bool RasterImage::makeColourTransparent(int32_t color, bool revert) {
    if (m_pixels.empty()) return false;
    // The stored form of an opaque pixel of the colour: blue, green, red, 255.
    const uint8_t key[4] = {uint8_t((color / 65536) & 255), uint8_t((color / 256) & 255),
                            uint8_t(color & 255), 255};
    static const uint8_t clear[4] = {0, 0, 0, 0};
    // Only opaque pixels match, because the key's fourth byte is 255; a half-transparent pixel of
    // the same colour stays. The call returns true even if nothing matched.
    if (!revert) {
        bool changed = false;
        for (size_t i = 0; i < m_pixels.size(); i += 4) {
            if (std::memcmp(m_pixels.data() + i, key, 4) != 0) continue;
            std::memcpy(m_pixels.data() + i, clear, 4);
            changed = true;
        }
        // Without a match the alpha flag and the image type keep their values.
        if (changed) {
            m_hasAlpha = true;
            if (m_imageType == 1) m_imageType = 7;
        }
        return true;
    }
    // This is not an exact undo: every all-zero pixel takes the colour, including those that were
    // already clear before any colour was keyed out.
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        if (std::memcmp(m_pixels.data() + i, clear, 4) == 0)
            std::memcpy(m_pixels.data() + i, key, 4);
    // Partly transparent pixels can remain after the fill, so the flag is measured afresh instead
    // of simply being cleared. The type goes back to 1 only when no alpha is left.
    bool hasAlpha = false;
    int32_t found = 0;
    ImageReaderSupport::analyzeAlpha(m_pixels.data(), rowBytes(), m_height, false, hasAlpha, found);
    m_hasAlpha = hasAlpha;
    if (!hasAlpha && (m_imageType == 6 || m_imageType == 7)) m_imageType = 1;
    return true;
}

bool RasterImage::mirror(bool leftToRight, bool topToBottom) {
    if (m_pixels.empty() || (!leftToRight && !topToBottom)) return false;
    const size_t lineBytes = size_t(rowBytes());
    if (leftToRight) {
        for (int32_t y = 0; y < m_height; ++y) {
            uint8_t* row = m_pixels.data() + size_t(y) * lineBytes;
            // The two indexes meet in the middle: at width 5 the pairs 0-4 and 1-3 change places
            // and column 2 stays. Whole pixels of 4 bytes move, so alpha travels with its colour.
            for (int32_t left = 0, right = m_width - 1; left < right; ++left, --right)
                std::swap_ranges(row + size_t(left) * 4, row + size_t(left) * 4 + 4,
                                 row + size_t(right) * 4);
        }
    }
    if (topToBottom)
        for (int32_t top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(m_pixels.begin() + ptrdiff_t(size_t(top) * lineBytes),
                             m_pixels.begin() + ptrdiff_t(size_t(top + 1) * lineBytes),
                             m_pixels.begin() + ptrdiff_t(size_t(bottom) * lineBytes));
    return true;
}

} // namespace korvane
