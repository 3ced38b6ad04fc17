#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane {

// Turns the unfiltered samples of one PNG row (or one interlace pass row) into the engine's
// premultiplied blue, green, red, alpha pixels.
//
// Grey images up to 8 bits and palette images go through a 256-entry table of finished pixels;
// 16-bit samples keep their high byte for colour and alpha, while colour keys are compared on
// the whole sample value. Premultiplication truncates: colour * alpha / 255.
class PngPixelConverter {
  public:
    PngPixelConverter(uint8_t colourType, uint8_t bitDepth);

    // The table for grey (depth 1 to 8) and palette samples; samples at or past validEntries
    // have no palette entry, and meeting one fails the row.
    void setLookup(const std::array<uint32_t, 256>& pixels, int validEntries);
    // The transparent colour of grey (grey in red) and RGB images, as stored in tRNS.
    void setColourKey(uint16_t red, uint16_t green, uint16_t blue);

    // Converts count pixels read from samples into dst, writing one pixel every dstStep bytes.
    // False when a palette sample has no entry; pixels before it are already written.
    bool convertRow(const uint8_t* samples, int32_t count, uint8_t* dst, size_t dstStep) const;

    // A finished pixel from straight colour and alpha.
    static uint32_t premultiplied(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);

  private:
    template <bool Contiguous>
    bool convertWithStep(const uint8_t* samples, int32_t count, uint8_t* dst, size_t step) const;
    bool convertIndexed(const uint8_t* samples, int32_t count, uint8_t* dst, size_t dstStep) const;

    uint8_t m_colourType;
    uint8_t m_bitDepth;
    std::array<uint32_t, 256> m_lookup{};
    int m_validEntries = 0;
    bool m_hasKey = false;
    std::array<uint16_t, 3> m_key{};
};

} // namespace korvane
