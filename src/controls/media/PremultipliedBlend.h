#pragma once

#include <cstdint>

namespace korvane {

// The blend of two premultiplied pixels by an 8-bit weight from 0 (all a) to 256 (all b): each
// channel (a * (256 - weight) + b * weight) / 256, rounded down. The stretch draws every pixel
// by this rule, whichever processor path does the work.
inline uint32_t blendPremultiplied(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    uint32_t redBlue = (a & 0xff00ffu) * keep + (b & 0xff00ffu) * weight;
    redBlue = (redBlue >> 8) & 0xff00ffu;
    uint32_t alphaGreen = ((a >> 8) & 0xff00ffu) * keep + ((b >> 8) & 0xff00ffu) * weight;
    alphaGreen &= 0xff00ff00u;
    return alphaGreen | redBlue;
}

} // namespace korvane
