#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::png {

// How the writer filters its scan lines before compression.
enum class FilterChoice {
    Default, // None for grey and palette pictures, Paeth for RGB and RGBA
    None,    // one of the five filter types on every row
    Sub,
    Up,
    Average,
    Paeth,
    Adaptive, // per row, the type whose sum of absolute differences is smallest
};

// The filter type byte (0 None .. 4 Paeth) the adaptive choice takes for row, given the row
// above (null for the first row, where only None and Sub are tried). The costs are sums of
// |byte - predictor| before the modulo; a later type wins a tie.
uint8_t chooseAdaptiveFilter(const uint8_t* row, const uint8_t* above, size_t length,
                             size_t bytesPerPixel);

// Writes one filtered row of the given type (0..4) into out (length bytes, without the type
// byte); above is null for the first row.
void filterRow(uint8_t type, const uint8_t* row, const uint8_t* above, size_t length,
               size_t bytesPerPixel, uint8_t* out);

// The image data before compression: for each of height rows of rowLength bytes (top row
// first, stride bytes apart), a filter type byte and the filtered row. defaultType is the type
// FilterChoice::Default stands for.
std::vector<uint8_t> filterImage(const uint8_t* rows, size_t rowLength, size_t stride,
                                 size_t height, size_t bytesPerPixel, FilterChoice choice,
                                 uint8_t defaultType);

} // namespace korvane::png
