/*
 * Builds the engine's drawing matrix from the identity and runs premultiplied pixels through it.
 * Each pixel is divided by its alpha, multiplied as a row vector, clamped, and multiplied by the
 * new alpha, all in float, before its four bytes are written.
 */
#include "graphics/ColorMatrix.h"

#include "graphics/ImageReaderSupport.h"

#include <algorithm>
#include <cmath>

namespace korvane {

ColorMatrix::ColorMatrix() {
    for (int i = 0; i < 5; ++i)
        m_cells[size_t(i)][size_t(i)] = 1.0f;
}

ColorMatrix ColorMatrix::forDrawing(int32_t grayScale, float lightAdjustment, double opacity) {
    ColorMatrix m;
    if (grayScale != -1) {
        float weights[3];
        ImageReaderSupport::greyWeights(grayScale, weights[Red], weights[Green], weights[Blue]);
        // One input's weight goes to all three colour outputs, so red, green and blue come out
        // equal.
        for (int in = Red; in <= Blue; ++in)
            for (int out = Red; out <= Blue; ++out)
                m.at(in, out) = weights[in];
    }
    if (lightAdjustment != 0)
        for (int out = Red; out <= Blue; ++out)
            m.at(Constant, out) = lightAdjustment / 100.0f;
    m.at(Alpha, Alpha) = float(opacity);
    return m;
}

bool ColorMatrix::isIdentity() const {
    return m_cells == ColorMatrix().m_cells;
}

void ColorMatrix::apply(const uint8_t* in, uint8_t* out, int64_t count) const {
    for (int64_t i = 0; i < count; ++i, in += 4, out += 4) {
        const float a = in[3] / 255.0f;
        // Straight colour of the pixel, in the matrix's input order red, green, blue, alpha, 1.
        float v[5] = {0, 0, 0, a, 1.0f};
        // Alpha 0 would divide by zero, so the colours stay 0. Red 64 at alpha 128 becomes 0.5;
        // the limit of 1 catches colour bytes larger than their alpha.
        if (in[3] != 0) {
            v[Red] = std::min(1.0f, in[2] / 255.0f / a);
            v[Green] = std::min(1.0f, in[1] / 255.0f / a);
            v[Blue] = std::min(1.0f, in[0] / 255.0f / a);
        }
        float r[4];
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 5; ++k)
                sum += v[k] * m_cells[size_t(k)][size_t(c)];
            r[c] = std::clamp(sum, 0.0f, 1.0f);
        }
        const float alpha = r[Alpha] * 255.0f;
        out[0] = uint8_t(std::lround(r[Blue] * alpha));
        out[1] = uint8_t(std::lround(r[Green] * alpha));
        out[2] = uint8_t(std::lround(r[Red] * alpha));
        out[3] = uint8_t(std::lround(alpha));
    }
}

} // namespace korvane
