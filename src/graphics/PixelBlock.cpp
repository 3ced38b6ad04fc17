/*
 * Allocates and releases the block's pixels, keeping the size fields in step with the storage.
 */
#include "graphics/PixelBlock.h"

namespace korvane {

void PixelBlock::reset(int32_t width, int32_t height) {
    clear();
    if (width < 1 || height < 1) return;
    m_bytes.assign(size_t(width) * size_t(height) * 4, 0);
    m_width = width;
    m_height = height;
}

void PixelBlock::clear() {
    // Swapping with an empty vector gives the memory back; m_bytes.clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(m_bytes);
    m_width = 0;
    m_height = 0;
}

} // namespace korvane
