#pragma once

#include <cstdint>
#include <vector>

namespace korvane {

// The engine's image: 32 bits a pixel, premultiplied, bytes in the order blue, green, red, alpha,
// rows of Width * 4 bytes with the bottom picture row first in memory (the layout the readers,
// renderers and regions rely on). The object owns its pixel buffer.
class c32bppDIB {
public:
    c32bppDIB();
    ~c32bppDIB();
    c32bppDIB(const c32bppDIB&) = delete;
    c32bppDIB& operator=(const c32bppDIB&) = delete;

    // Empties the image, then makes a fully transparent image of Width x |Height| pixels.
    bool InitializeDIB(int32_t Width, int32_t Height);
    void DestroyDIB();

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t scanWidth() const { return m_width * 4; }
    // First pixel byte, that of the bottom row; null without an image.
    uint8_t* BitsPointer() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    const uint8_t* BitsPointer() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // Non-zero while the object holds an image.
    intptr_t Handle() const { return m_pixels.empty() ? 0 : reinterpret_cast<intptr_t>(m_pixels.data()); }

    bool Alpha() const { return m_alpha; }
    void SetAlpha(bool value) { m_alpha = value; }
    int32_t ImageType() const { return m_imageType; }
    void SetImageType(int32_t value) { m_imageType = value; }
    int32_t gdiToken() const { return m_gdiToken; }
    void setGdiToken(int32_t value) { m_gdiToken = value; }

private:
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_alpha = false;
    int32_t m_imageType = 0;
    int32_t m_gdiToken = 0;
};

} // namespace korvane
