#include "controls/media/StretchColumns.h"

#include "controls/media/PremultipliedBlend.h"

#include <cstring>

namespace korvane {

StretchColumns::StretchColumns(int first, size_t count, int w, int cx)
    : m_left(count), m_weight(count), m_pairWeights((count + 7) / 8) {
    // Column i's source position in 1/65536 of a pixel is ((i + 0.5) * w / cx - 0.5) * 65536,
    // rounded down: the whole number n / cx with n = ((2i + 1) * w - cx) * 32768, kept as a
    // quotient and a remainder that each column advances by 65536 * w / cx.
    const int64_t divisor = cx;
    const int64_t start = (int64_t(2 * int64_t(first) + 1) * w - cx) * 32768;
    int64_t position = start / divisor;
    int64_t remainder = start % divisor;
    if (remainder < 0) {
        remainder += divisor;
        --position;
    }
    const int64_t advance = int64_t(w) * 65536;
    const int64_t wholeAdvance = advance / divisor;
    const int64_t remainderAdvance = advance % divisor;
    for (size_t k = 0; k < count; ++k) {
        int64_t pixel = position >> 16;
        uint16_t weight = uint16_t((position & 0xffff) >> 8);
        if (pixel < 0) {
            pixel = 0;
            weight = 0;
        } else if (pixel >= w - 1) {
            // The last pixel, read as the second of the pair before it.
            pixel = w - 2;
            weight = 256;
        }
        m_left[k] = int32_t(pixel);
        m_weight[k] = weight;
        uint64_t pair = uint64_t(256 - weight) | uint64_t(weight) << 8;
        if (weight == 0 || weight == 256) {
            m_unblended.push_back(uint32_t(k));
            pair = 128 | 128 << 8;
        }
        // The pair once per channel.
        pair *= 0x0001000100010001u;
        std::memcpy(m_pairWeights[k / 8].bytes + k % 8 * 8, &pair, 8);
        position += wholeAdvance;
        remainder += remainderAdvance;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++position;
        }
    }
}

void StretchColumns::blendFrom(size_t begin, uint32_t* to, const uint32_t* from) const {
    for (size_t k = begin; k < m_left.size(); ++k)
        to[k] = blendPremultiplied(from[m_left[k]], from[m_left[k] + 1], m_weight[k]);
}

void StretchColumns::copyUnblended(size_t end, uint32_t* to, const uint32_t* from) const {
    for (const uint32_t k : m_unblended) {
        if (k >= end) break;
        to[k] = from[m_left[k] + (m_weight[k] == 256 ? 1 : 0)];
    }
}

} // namespace korvane
