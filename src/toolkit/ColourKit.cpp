/*
 * Does arithmetic on packed colours: the calculations split their inputs into red, green and blue,
 * work on each channel alone and pack the results through rgb, which clamps them. Some round
 * halves to even through roundChannel while others truncate by integer division, so exchanging the
 * two shifts shades by one. Lighten, blend and gradientSteps resolve system colours first; the
 * other calculations read the low three bytes as they stand.
 */
#include "toolkit/ColourKit.h"

#include "core/Conversions.h"
#include "toolkit/OleColor.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

int clampChannel(int64_t value) {
    return int(std::clamp<int64_t>(value, 0, 255));
}

int roundChannel(double value) {
    // NaN fails the comparison and gives 0, as negative infinity does; neither could be converted
    // to an integer.
    if (!std::isfinite(value)) return value > 0 ? 255 : 0;
    return clampChannel(int64_t(std::clamp(conv::roundHalfEven(value), -1.0, 256.0)));
}

} // namespace

int32_t ColourKit::translate(int32_t oleColour) {
    return OleColor::translate(oleColour);
}

int32_t ColourKit::rgb(int r, int g, int b) {
    return int32_t(clampChannel(r) + 256 * clampChannel(g) + 65536 * clampChannel(b));
}

int32_t ColourKit::lighten(int32_t colour, int32_t amount) {
    const int32_t plain = translate(colour);
    // 64-bit arithmetic: (255 - amount) * channel cannot overflow for any 32-bit amount.
    const auto move = [amount](int channel) {
        // Amount 100 on channel 50 gives 100 + 7750 / 255 = 130; amount -100 gives -100 + 69 =
        // -31, held at 0.
        return clampChannel(int64_t(amount) + (int64_t(255) - amount) * channel / 255);
    };
    return rgb(move(red(plain)), move(green(plain)), move(blue(plain)));
}

int32_t ColourKit::adjust(int32_t colour, float amount) {
    // The amount is single precision, so 0.3 adds 77 (76.500003 rounds up), not 76.
    const double added = conv::roundHalfEven(double(amount) * 255.0);
    const auto move = [added](int channel) { return roundChannel(channel + added); };
    return rgb(move(red(colour)), move(green(colour)), move(blue(colour)));
}

int32_t ColourKit::mix(int32_t first, int32_t second) {
    // Halves go to the even neighbour: 10 and 13 give 12, and so do 10 and 15.
    const auto half = [](int a, int b) { return roundChannel((a + b) / 2.0); };
    return rgb(half(red(first), red(second)), half(green(first), green(second)),
               half(blue(first), blue(second)));
}

int32_t ColourKit::blend(int32_t first, int32_t second, int percentage) {
    const int32_t a = translate(first);
    const int32_t b = translate(second);
    const int p = clampPercentage(percentage);
    // Truncation leans towards the first colour: at 50 percent, 0 to 255 gives 127 but 255 to 0
    // gives 128.
    const auto step = [p](int from, int to) { return from + (to - from) * p / 100; };
    return rgb(step(red(a), red(b)), step(green(a), green(b)), step(blue(a), blue(b)));
}

int32_t ColourKit::bandStep(int32_t start, int32_t end, int step, int steps) {
    if (steps < 1) return rgb(red(start), green(start), blue(start));
    const auto at = [step, steps](int from, int to) {
        return roundChannel(from + double(to - from) * step / steps);
    };
    return rgb(at(red(start), red(end)), at(green(start), green(end)), at(blue(start), blue(end)));
}

int32_t ColourKit::grey(int32_t colour) {
    const int level = (red(colour) + green(colour) + blue(colour)) / 3;
    return rgb(level, level, level);
}

std::vector<int32_t> ColourKit::gradientRows(int32_t top, int32_t bottom, int rows) {
    std::vector<int32_t> colours;
    if (rows < 1) return colours;
    colours.reserve(size_t(rows));
    if (rows == 1) {
        // Each half is truncated before the sum, so two channels of 255 give 254.
        colours.push_back(rgb(red(top) / 2 + red(bottom) / 2, green(top) / 2 + green(bottom) / 2,
                              blue(top) / 2 + blue(bottom) / 2));
        return colours;
    }
    // At least 1 here, because a single row has already returned; the division below relies on
    // that.
    const int64_t last = rows - 1;
    const auto at = [last](int from, int to, int64_t i) {
        return int(from + (to - from) * i / last);
    };
    for (int64_t i = 0; i < rows; ++i)
        colours.push_back(rgb(at(red(top), red(bottom), i), at(green(top), green(bottom), i),
                              at(blue(top), blue(bottom), i)));
    return colours;
}

std::optional<ColourKit::Steps> ColourKit::gradientSteps(int32_t start, int32_t end, int extent) {
    if (extent < 1) return std::nullopt;
    const int32_t from = translate(start);
    const int32_t to = translate(end);
    Steps steps;
    const int fromChannels[3] = {red(from), green(from), blue(from)};
    const int toChannels[3] = {red(to), green(to), blue(to)};
    for (int c = 0; c < 3; ++c) {
        steps.m_start[c] = fromChannels[c];
        steps.m_step[c] = float(double(toChannels[c] - fromChannels[c]) / extent);
    }
    return steps;
}

int32_t ColourKit::Steps::colourAt(int line) const {
    const auto channel = [this, line](int c) {
        return roundChannel(m_start[c] + double(line) * double(m_step[c]));
    };
    return rgb(channel(0), channel(1), channel(2));
}

} // namespace korvane
