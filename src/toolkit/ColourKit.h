#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// The colour arithmetic that the self-drawn controls share: translating OLE colours, splitting
// and packing channels, lightening, adjusting, mixing, blending, grey levels and the rows of
// gradients. Colours are 0x00BBGGRR with red in the low byte; a value with the high bit set names
// a system colour, which only translate() resolves (through OleColor's one table).
//
// Every rounding here is to the nearest whole number with halves to even, as the controls' own
// conversions round; every result is a plain colour whose channels lie within 0 to 255.
class ColourKit {
  public:
    // The system button-face colour. As the end colour of a gradient it asks for a flat fill in
    // the start colour.
    static constexpr int32_t kButtonFace = int32_t(0x8000000F);

    // A plain colour for any OLE colour: system colours take the system's current colour.
    static int32_t translate(int32_t oleColour);

    static int red(int32_t colour) { return colour & 0xFF; }
    static int green(int32_t colour) { return (colour >> 8) & 0xFF; }
    static int blue(int32_t colour) { return (colour >> 16) & 0xFF; }
    // red + 256 * green + 65536 * blue, each channel held within 0 to 255 first.
    static int32_t rgb(int red, int green, int blue);
    // The colour with the high byte cleared, as 32-bit premultiplied pixels want it: opaque.
    static uint32_t toPixel(int32_t colour) {
        return 0xFF000000u | (uint32_t(red(colour)) << 16) | (uint32_t(green(colour)) << 8) |
               uint32_t(blue(colour));
    }

    // Moves every channel c to amount + (255 - amount) * c / 255, the division truncating:
    // towards white for a positive amount (255 gives white), away from it for a negative one.
    // The result is held within 0 to 255 per channel, so no amount overflows and a dark channel
    // darkened further stays black. A system colour is translated first, so that lightening the
    // button face gives a lighter button face rather than a value without meaning.
    static int32_t lighten(int32_t colour, int32_t amount);

    // Adds amount * 255 (amount in single precision, the product rounded) to every channel of a
    // plain colour and holds the result within 0 to 255: +0.1 adds 26, -0.3 takes 77 away.
    static int32_t adjust(int32_t colour, float amount);

    // The half-way colour of two plain colours, each channel rounded.
    static int32_t mix(int32_t first, int32_t second);

    // first + (second - first) * percentage / 100 per channel, the division truncating; the
    // percentage is held within 0 to 100 (clampPercentage). OLE colours are translated first.
    static int32_t blend(int32_t first, int32_t second, int percentage);
    static int clampPercentage(int percentage) {
        return percentage < 0 ? 0 : (percentage > 100 ? 100 : percentage);
    }

    // Step `step` of a band of `steps` steps from start to end: per channel
    // start + (end - start) * step / steps, computed in double precision and rounded. A step
    // beyond the band goes past the end colour, held within 0 to 255; fewer than one step gives
    // the start colour. Plain colours only.
    static int32_t bandStep(int32_t start, int32_t end, int step, int steps);

    // Every channel becomes (red + green + blue) / 3, truncated.
    static int32_t grey(int32_t colour);

    // A gradient of `rows` rows from top to bottom colour: row i has, per channel,
    // top + (bottom - top) * i / (rows - 1), the division truncating; a single row has
    // top / 2 + bottom / 2 with both halves truncated. No rows for a count below 1.
    static std::vector<int32_t> gradientRows(int32_t top, int32_t bottom, int rows);

    // A gradient measured in steps over an extent of pixels: line i (0 to extent) has, per
    // channel, start + i * (end - start) / extent, the step kept in single precision and the
    // sum rounded. Line 0 is the start colour; line `extent`, one beyond a surface of that size,
    // is the end colour.
    class Steps {
      public:
        int32_t colourAt(int line) const;
        int startRed() const { return m_start[0]; }
        float stepRed() const { return m_step[0]; }

      private:
        friend class ColourKit;
        int m_start[3] = {};
        float m_step[3] = {};
    };
    // No gradient over an extent below 1 (the caller fills flat instead). System colours are
    // translated first, so the ends are always real colours.
    static std::optional<Steps> gradientSteps(int32_t start, int32_t end, int extent);
};

} // namespace korvane
