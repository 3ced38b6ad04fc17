#include "graphics/GifFrameDecoder.h"

#include "graphics/ImageLimits.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {

constexpr int kMaxCodes = 4096;

// The bits of the data sub-blocks, least significant bit first, without the size bytes.
class SubBlockBits {
  public:
    SubBlockBits(const ByteView& view, int64_t pos) : m_view(view), m_pos(pos) {}

    // The next code of the given width, or -1 when the data has ended.
    int read(int width) {
        while (m_bitCount < width) {
            if (m_remaining == 0) {
                if (!m_view.has(m_pos, 1)) return -1;
                m_remaining = m_view.data()[m_pos++];
                if (m_remaining == 0) return -1; // the block terminator
            }
            if (!m_view.has(m_pos, 1)) return -1;
            m_bits |= uint32_t(m_view.data()[m_pos++]) << m_bitCount;
            m_bitCount += 8;
            --m_remaining;
        }
        const int code = int(m_bits & ((1u << width) - 1));
        m_bits >>= width;
        m_bitCount -= width;
        return code;
    }

  private:
    const ByteView& m_view;
    int64_t m_pos;
    int m_remaining = 0;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
};

// The picture row that the n-th decoded row fills: interlaced frames come in four passes.
std::vector<int32_t> rowOrder(int32_t height, bool interlaced) {
    std::vector<int32_t> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int32_t y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    const int32_t starts[] = {0, 4, 2, 1};
    const int32_t steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = starts[pass]; y < height; y += steps[pass])
            order.push_back(y);
    return order;
}

// The most indices the data sub-blocks from pos on can give: each code is at least one bit
// wider than the minimum code size and stands for at most a whole table's worth of indices.
uint64_t reachableIndices(const ByteView& view, int64_t pos, int minCodeSize) {
    uint64_t dataBytes = 0;
    while (view.has(pos, 1)) {
        const uint8_t size = view.data()[pos];
        if (size == 0) break;
        const int64_t available = std::min<int64_t>(size, int64_t(view.size()) - pos - 1);
        dataBytes += uint64_t(available);
        pos += int64_t(size) + 1;
    }
    const uint64_t codes = dataBytes * 8 / uint64_t(minCodeSize + 1);
    return codes * kMaxCodes;
}

} // namespace

bool GifFrameDecoder::usable(const ByteView& view, int64_t pos, int32_t width, int32_t height) {
    if (!imaging::imageSizeAllowed(width, height) || !view.has(pos, 1)) return false;
    const int minCodeSize = view.data()[pos];
    if (minCodeSize < 1 || minCodeSize > 11) return false;
    return imaging::dataCanFillImage(width, height, reachableIndices(view, pos + 1, minCodeSize),
                                     uint64_t(width) * uint64_t(height));
}

std::optional<std::vector<uint8_t>> GifFrameDecoder::decode(const ByteView& view, int64_t pos,
                                                            int32_t width, int32_t height,
                                                            bool interlaced) {
    if (!usable(view, pos, width, height)) return std::nullopt;
    std::vector<uint8_t> indices(size_t(width) * size_t(height), 0);
    decodePart(view, pos, width, height, interlaced, {0, 0, width, height}, indices.data());
    return indices;
}

bool GifFrameDecoder::decodePart(const ByteView& view, int64_t pos, int32_t width, int32_t height,
                                 bool interlaced, const Part& part, uint8_t* out) {
    if (!usable(view, pos, width, height) || part.left < 0 || part.top < 0 || part.width < 1 ||
        part.height < 1 || part.width > width - part.left || part.height > height - part.top)
        return false;
    const int minCodeSize = view.data()[pos];
    std::fill_n(out, size_t(part.width) * size_t(part.height), uint8_t(0));

    // The n-th decoded row lands on picture row rows[n]; decoding ends after the last row that
    // lies in the part.
    const std::vector<int32_t> rows = rowOrder(height, interlaced);
    size_t rowsNeeded = 0;
    for (size_t n = 0; n < rows.size(); ++n)
        if (rows[n] >= part.top && rows[n] < part.top + part.height) rowsNeeded = n + 1;
    const int32_t partRight = part.left + part.width;
    // The row of `out` that the n-th decoded row fills, or null when it lies outside the part.
    auto rowTarget = [&](size_t n) -> uint8_t* {
        const int32_t y = rows[n] - part.top;
        if (y < 0 || y >= part.height) return nullptr;
        return out + size_t(y) * size_t(part.width);
    };
    size_t row = 0;
    int32_t x = 0;
    uint8_t* target = rowTarget(0);
    auto put = [&](uint8_t index) {
        if (target != nullptr && x >= part.left && x < partRight) target[x - part.left] = index;
        if (++x == width) {
            x = 0;
            if (++row < rowsNeeded) target = rowTarget(row);
        }
    };

    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    std::array<uint8_t, kMaxCodes> first{};
    std::array<uint8_t, kMaxCodes> stack{};
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    for (int i = 0; i < clearCode; ++i) {
        suffix[size_t(i)] = uint8_t(i);
        first[size_t(i)] = uint8_t(i);
    }
    int codeSize = minCodeSize + 1;
    int next = clearCode + 2;
    int previous = -1;

    SubBlockBits bits(view, pos + 1);
    while (row < rowsNeeded) {
        const int code = bits.read(codeSize);
        if (code < 0 || code == endCode) break;
        if (code == clearCode) {
            codeSize = minCodeSize + 1;
            next = clearCode + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code >= clearCode) break; // the first code after a clear must be a plain index
            put(uint8_t(code));
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) break;
        // Unwind the string of the code (or, for the code not yet in the table, of the previous
        // code followed by its own first index) onto the stack, then emit it in order.
        int depth = 0;
        int current = code;
        if (code == next) {
            stack[size_t(depth++)] = first[size_t(previous)];
            current = previous;
        }
        while (current >= clearCode) {
            stack[size_t(depth++)] = suffix[size_t(current)];
            current = prefix[size_t(current)];
        }
        stack[size_t(depth++)] = uint8_t(current);
        const uint8_t head = uint8_t(current);
        while (depth > 0 && row < rowsNeeded)
            put(stack[size_t(--depth)]);
        if (next < kMaxCodes) {
            prefix[size_t(next)] = uint16_t(previous);
            suffix[size_t(next)] = head;
            first[size_t(next)] = first[size_t(previous)];
            ++next;
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        previous = code;
    }
    return true;
}

} // namespace korvane
