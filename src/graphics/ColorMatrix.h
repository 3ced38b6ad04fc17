#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane {

// A 5 x 5 colour matrix as drawing libraries use it: rows are the inputs red, green, blue, alpha
// and a constant 1; columns the outputs red, green, blue, alpha and the (unused) constant. Values
// run from 0 to 1. Applied to premultiplied pixels it works on the straight colours, clamps each
// output to 0..1 and premultiplies again.
class ColorMatrix {
  public:
    enum Index { Red = 0, Green = 1, Blue = 2, Alpha = 3, Constant = 4 };

    // The identity.
    ColorMatrix();
    // The drawing matrix of the engine: each colour the weighted sum of red, green and blue with
    // the grey-scale code's weights (code -1: unchanged), LightAdjustment / 100 added to each
    // colour, alpha scaled by opacity (0..1).
    static ColorMatrix forDrawing(int32_t grayScale, float lightAdjustment, double opacity);

    float& at(int row, int column) { return m_cells[size_t(row)][size_t(column)]; }
    float at(int row, int column) const { return m_cells[size_t(row)][size_t(column)]; }
    bool isIdentity() const;

    // Transforms count pixels (blue, green, red, alpha, premultiplied) from in to out, which may
    // be the same memory.
    void apply(const uint8_t* in, uint8_t* out, int64_t count) const;

  private:
    std::array<std::array<float, 5>, 5> m_cells{};
};

} // namespace korvane
