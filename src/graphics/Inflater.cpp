#include "graphics/Inflater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace korvane {

namespace {

// Decoding tables are flat arrays of 32-bit entries indexed by the next bits of the input (least
// significant first): a root table of 2^root entries, and for codes longer than the root a
// sub-table reached through a link entry. Looking an entry up never consumes bits: the caller
// drops entryBits(entry) bits once it has the entry it wants. An entry holds
// - bits 0-7: the bits it takes in all: its code, with the extra bits of a length or distance,
//   so that one shift passes both, or the codes of both literals of a pair; a sub-table entry
//   counts the root's bits too, a link entry none;
// - bits 8-11: the length of its (first) code, where extra bits start; for a link, the bits
//   that index its sub-table;
// - bits 12-15: its kind;
// - bits 16-31: its value: a length (its base, marked, while extra bits are still to be read),
//   a distance base, a code-length symbol, a sub-table's offset, or literal bytes (low byte
//   first; a single literal is held in both bytes).
constexpr int kLengthRoot = 11;
constexpr int kDistanceRoot = 8;
constexpr int kCodeLengthRoot = 7;
constexpr int kMaxCodeLength = 15;
// The input a dynamic block needs left for its literals to be paired.
constexpr size_t kPairingInput = 4096;

constexpr uint32_t kPlain = 0x0;       // length or distance base, or code-length symbol
constexpr uint32_t kOneLiteral = 0x1;  // one literal byte
constexpr uint32_t kTwoLiterals = 0x2; // two literal bytes, both codes in the root's bits
constexpr uint32_t kLink = 0x4;        // a sub-table
constexpr uint32_t kEnd = 0x8;         // end of block
constexpr uint32_t kInvalid = 0xC;     // no code has these bits

// Entry bits that mark literals, and those that mark a link, the end or no code.
constexpr uint32_t kLiteralBits = (kOneLiteral | kTwoLiterals) << 12;
constexpr uint32_t kSpecialBits = (kLink | kEnd) << 12;

constexpr uint32_t makeEntry(uint32_t value, uint32_t kind, uint32_t codeBits, uint32_t bits) {
    return value << 16 | kind << 12 | codeBits << 8 | bits;
}
constexpr uint32_t entryBits(uint32_t entry) {
    return entry & 0xFF;
}
constexpr uint32_t entryCodeBits(uint32_t entry) {
    return (entry >> 8) & 0x0F;
}
constexpr uint32_t entryKind(uint32_t entry) {
    return (entry >> 12) & 0x0F;
}
constexpr uint32_t entryValue(uint32_t entry) {
    return entry >> 16;
}
// The extra bits of a length or distance entry looked up with bits.
inline uint32_t entryExtra(uint32_t entry, uint64_t bits) {
    return uint32_t((bits & ((uint64_t(1) << entryBits(entry)) - 1)) >> entryCodeBits(entry));
}
// Marks the value of a length entry whose extra bits are still to be read: where a length code
// and its extra bits fit in the root's bits, each root entry holds its whole length instead, and
// so do the lengths without extra bits, the common ones in picture data.
constexpr uint32_t kLengthExtraToRead = 0x8000;
// The length of a length entry looked up with bits.
[[gnu::always_inline]] inline uint32_t entryLength(uint32_t entry, uint64_t bits) {
    if (!(entry & kLengthExtraToRead << 16)) [[likely]]
        return entryValue(entry);
    return (entryValue(entry) & ~kLengthExtraToRead) + entryExtra(entry, bits);
}

// Length symbols 257..287; the last two are outside the format and give length 0.
constexpr std::array<uint16_t, 31> kLengthBase = {3,  4,   5,   6,   7,   8,   9,   10, 11, 13, 15,
                                                  17, 19,  23,  27,  31,  35,  43,  51, 59, 67, 83,
                                                  99, 115, 131, 163, 195, 227, 258, 0,  0};
constexpr std::array<uint8_t, 31> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                                  3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0};
// Distance codes 0..31; codes 30 and 31 reach back up to 65536 bytes.
constexpr std::array<uint16_t, 32> kDistanceBase = {
    1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::array<uint8_t, 32> kDistanceExtra = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3, 4,
                                                    4,  5,  5,  6,  6,  7,  7,  8,  8,  9, 9,
                                                    10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

enum class CodeKind { CodeLengths, Lengths, Distances };

// The entry of a symbol whose code is length bits long.
uint32_t symbolEntry(CodeKind kind, int symbol, uint32_t length) {
    switch (kind) {
    case CodeKind::CodeLengths:
        return makeEntry(uint32_t(symbol), kPlain, length, length);
    case CodeKind::Lengths:
        if (symbol < 256) return makeEntry(uint32_t(symbol) * 0x101, kOneLiteral, length, length);
        if (symbol == 256) return makeEntry(0, kEnd, length, length);
        return makeEntry(kLengthBase[symbol - 257] |
                             (kLengthExtra[symbol - 257] > 0 ? kLengthExtraToRead : 0),
                         kPlain, length, length + kLengthExtra[symbol - 257]);
    case CodeKind::Distances:
        return makeEntry(kDistanceBase[symbol], kPlain, length, length + kDistanceExtra[symbol]);
    }
    return makeEntry(0, kInvalid, 0, 0);
}

// The bits of each byte in reverse order.
constexpr std::array<uint8_t, 256> kReversedBytes = [] {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        for (int bit = 0; bit < 8; ++bit)
            if (i & (1 << bit)) table[i] |= uint8_t(0x80 >> bit);
    return table;
}();

// A code of up to 16 bits with its bits in reverse order, as the input delivers them.
inline uint32_t reverseBits(uint32_t code, int length) {
    const uint32_t reversed =
        uint32_t(kReversedBytes[code & 0xFF]) << 8 | kReversedBytes[code >> 8];
    return reversed >> (16 - length);
}

// Where the root's bits hold the codes of two literals, the first one's entry gives both bytes.
// The bits after a first code of n bits index the entry of the second code among the lower
// 2^(root - n) entries, which is right when that code fits in those bits. Going downwards, the
// lower entries are still single literals when they are read.
void pairLiterals(uint32_t* entries, int rootBits) {
    for (uint32_t index = 1u << rootBits; index-- > 0;) {
        const uint32_t first = entries[index];
        if (entryKind(first) != kOneLiteral) continue;
        const uint32_t firstBits = entryBits(first);
        const uint32_t second = entries[index >> firstBits];
        if (entryKind(second) != kOneLiteral || firstBits + entryBits(second) > uint32_t(rootBits))
            continue;
        entries[index] = makeEntry((entryValue(first) & 0xFF) | (entryValue(second) & 0xFF) << 8,
                                   kTwoLiterals, firstBits, firstBits + entryBits(second));
    }
}

// Builds the decoding table of a canonical code from its code lengths. Refuses over-subscribed
// codes and incomplete ones, except the two incomplete forms deflate allows: no code at all and a
// single code of one bit. The table only grows: entries past the part a build fills are stale
// and unreachable, since a complete code fills every entry of its root and sub-tables.
// The root takes as many bits as the longest code, up to rootBits (where it gives the bits it
// took): short codes get a small table that is quick to fill.
bool buildTable(const uint8_t* lengths, int count, int& rootBits, CodeKind kind,
                std::vector<uint32_t>& table) {
    std::array<int, kMaxCodeLength + 1> counts{};
    for (int i = 0; i < count; ++i) {
        if (lengths[i] > kMaxCodeLength) return false;
        ++counts[lengths[i]];
    }
    counts[0] = 0;
    int used = 0;
    int left = 1;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        used += counts[length];
        left = left * 2 - counts[length];
        if (left < 0) return false;
    }
    if (left > 0 && used != 0 && !(used == 1 && counts[1] == 1)) return false;
    int longest = kMaxCodeLength;
    while (longest > 1 && counts[longest] == 0)
        --longest;
    rootBits = std::min(rootBits, longest);

    std::array<uint32_t, kMaxCodeLength + 2> next{};
    uint32_t code = 0;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        code = (code + uint32_t(counts[length - 1])) << 1;
        next[length] = code;
    }
    // Each symbol's code as the input delivers it; the root prefixes of long codes get a
    // sub-table each, as wide as the longest code under that prefix needs.
    std::array<uint16_t, 320> reversed;
    const uint32_t rootSize = 1u << rootBits;
    const uint32_t rootMask = rootSize - 1;
    std::array<uint8_t, 1u << kLengthRoot> subBits;
    // The prefixes with long codes, in the order first seen: only they are visited again.
    std::array<uint16_t, 320> longPrefixes;
    int longCount = 0;
    for (int symbol = 0; symbol < count; ++symbol) {
        const int length = lengths[symbol];
        if (length == 0) continue;
        reversed[symbol] = uint16_t(reverseBits(next[length]++, length));
        if (length > rootBits) {
            if (longCount == 0) std::fill_n(subBits.begin(), rootSize, uint8_t(0));
            const uint32_t prefix = reversed[symbol] & rootMask;
            if (subBits[prefix] == 0) longPrefixes[longCount++] = uint16_t(prefix);
            subBits[prefix] = uint8_t(std::max<int>(subBits[prefix], length - rootBits));
        }
    }
    uint32_t size = rootSize;
    std::array<uint32_t, 1u << kLengthRoot> subOffset;
    for (int i = 0; i < longCount; ++i) {
        subOffset[longPrefixes[i]] = size;
        size += 1u << subBits[longPrefixes[i]];
    }
    if (table.size() < size) table.resize(size);
    uint32_t* const entries = table.data();
    // Only the incomplete codes leave entries that no code reaches.
    if (left > 0) std::fill_n(entries, size, makeEntry(0, kInvalid, 0, 0));
    for (int i = 0; i < longCount; ++i) {
        const uint32_t prefix = longPrefixes[i];
        entries[prefix] = makeEntry(subOffset[prefix], kLink, subBits[prefix], 0);
    }

    for (int symbol = 0; symbol < count; ++symbol) {
        const int length = lengths[symbol];
        if (length == 0) continue;
        const uint32_t entry = symbolEntry(kind, symbol, uint32_t(length));
        if (kind == CodeKind::Lengths && symbol > 256 && (entry & kLengthExtraToRead << 16) &&
            int(entryBits(entry)) <= rootBits) {
            // The bits after the code in each index are the extra bits.
            const uint32_t base = entryValue(entry) & ~kLengthExtraToRead;
            const uint32_t extraMask = (1u << (entryBits(entry) - uint32_t(length))) - 1;
            for (uint32_t index = reversed[symbol]; index < rootSize; index += 1u << length)
                entries[index] = makeEntry(base + (index >> length & extraMask), kPlain,
                                           entryBits(entry), entryBits(entry));
        } else if (length <= rootBits) {
            for (uint32_t index = reversed[symbol]; index < rootSize; index += 1u << length)
                entries[index] = entry;
        } else {
            const uint32_t prefix = reversed[symbol] & rootMask;
            uint32_t* const sub = entries + subOffset[prefix];
            const uint32_t subSize = 1u << subBits[prefix];
            const int subLength = length - rootBits;
            for (uint32_t index = uint32_t(reversed[symbol]) >> rootBits; index < subSize;
                 index += 1u << subLength)
                sub[index] = entry;
        }
    }
    return true;
}

struct FixedTables {
    std::vector<uint32_t> lengths;
    std::vector<uint32_t> distances;
    int lengthRoot = kLengthRoot;
    int distanceRoot = kDistanceRoot;

    FixedTables() {
        std::array<uint8_t, 288> lengthLengths{};
        for (int i = 0; i < 288; ++i)
            lengthLengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        std::array<uint8_t, 32> distanceLengths{};
        distanceLengths.fill(5);
        buildTable(lengthLengths.data(), 288, lengthRoot, CodeKind::Lengths, lengths);
        buildTable(distanceLengths.data(), 32, distanceRoot, CodeKind::Distances, distances);
    }
};

const FixedTables& fixedTables() {
    static const FixedTables tables;
    return tables;
}

uint64_t loadLittleEndian64(const uint8_t* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
    return value;
}

// Adds whole input bytes at in + pos to the bit buffer, up to 56..63 bits; at least 8 bytes must
// be left. The bits loaded past the count are the next input bytes themselves, so loading them
// again later changes nothing.
[[gnu::always_inline]] inline void refillWord(const uint8_t* in, size_t& pos, uint64_t& bits,
                                              int& count) {
    bits |= loadLittleEndian64(in + pos) << count;
    pos += size_t(63 - count) >> 3;
    count |= 56;
}

// Copies length bytes (at least Size) in chunks of Size bytes from distance bytes back, where
// distance is at least Size: the last chunk ends exactly at to + length, overlapping the one
// before with the same bytes, so nothing past the match is written.
template <size_t Size> inline void copyChunks(uint8_t* to, const uint8_t* from, size_t length) {
    size_t done = 0;
    while (length - done > Size) {
        std::memcpy(to + done, from + done, Size);
        done += Size;
    }
    std::memcpy(to + length - Size, from + length - Size, Size);
}

// Copies length bytes from distance bytes back; overlapping copies repeat the bytes. Never
// writes past to + length.
inline void copyMatch(uint8_t* to, size_t distance, size_t length) {
    const uint8_t* from = to - distance;
    if (distance >= 8 && length >= 8) {
        copyChunks<8>(to, from, length);
    } else if (distance >= 4 && length >= 4) {
        copyChunks<4>(to, from, length);
    } else if (distance == 1) {
        std::memset(to, *from, length);
    } else if (length >= 24) {
        // The output repeats every distance bytes, so also every multiple of it: once the
        // first multiple of 8 or more is written byte by byte, chunks can be copied from there.
        const size_t step = (8 + distance - 1) / distance * distance;
        for (size_t i = 0; i < step; ++i)
            to[i] = from[i];
        copyChunks<8>(to + step, to, length - step);
    } else {
        for (size_t i = 0; i < length; ++i)
            to[i] = from[i];
    }
}

// The common match of picture data: 4 to 16 bytes from at least 16 bytes back, so that every
// byte it reads was written before it starts. Two chunks of 4 bytes cover its start and end, and
// two of 8 do so too when it is 8 bytes or longer; for a shorter one those two are written back
// onto their own source, which changes nothing. Half of such matches are 8 bytes or longer: no
// branch depends on it, since one would often be mispredicted, and nothing past the match is
// written.
[[gnu::always_inline]] inline void copyShortMatch(uint8_t* to, size_t distance, size_t length) {
    const uint8_t* const from = to - distance;
    const size_t wide = size_t(0) - size_t(length >= 8);
    const size_t tailOffset = (length - 8) & wide;
    uint8_t* const to8 = to - (distance & ~wide);
    uint32_t head4, tail4;
    uint64_t head8, tail8;
    std::memcpy(&head4, from, 4);
    std::memcpy(&tail4, from + length - 4, 4);
    std::memcpy(&head8, from, 8);
    std::memcpy(&tail8, from + tailOffset, 8);
    std::memcpy(to, &head4, 4);
    std::memcpy(to + length - 4, &tail4, 4);
    std::memcpy(to8, &head8, 8);
    std::memcpy(to8 + tailOffset, &tail8, 8);
}

// The entry of the next code in a table, through its sub-table for a long code. Takes no bits.
inline uint32_t lookUp(const uint32_t* table, int rootBits, uint64_t bits) {
    const uint32_t entry = table[bits & ((uint64_t(1) << rootBits) - 1)];
    if (entryKind(entry) != kLink) [[likely]]
        return entry;
    return table[entryValue(entry) +
                 uint32_t((bits >> rootBits) & ((uint64_t(1) << entryCodeBits(entry)) - 1))];
}

} // namespace

Inflater::Inflater() = default;

bool Inflater::refill() {
    if (m_inPos + 8 <= m_inLength) {
        refillWord(m_in, m_inPos, m_bits, m_bitCount);
        return true;
    }
    while (m_bitCount <= 56 && m_inPos < m_inTotal) {
        const uint64_t byte = m_inPos < m_inLength ? m_in[m_inPos] : 0;
        m_bits |= byte << m_bitCount;
        ++m_inPos;
        m_bitCount += 8;
    }
    return m_bitCount > 0;
}

bool Inflater::needBits(int count) {
    if (m_bitCount < count) refill();
    return m_bitCount >= count;
}

uint32_t Inflater::takeBits(int count) {
    const uint32_t value = uint32_t(m_bits & ((uint64_t(1) << count) - 1));
    m_bits >>= count;
    m_bitCount -= count;
    return value;
}

bool Inflater::decodeSymbol(Table table, uint32_t& entry) {
    if (m_bitCount < kMaxCodeLength) refill();
    const uint32_t found = lookUp(table.entries, table.rootBits, m_bits);
    const int bits = int(entryBits(found));
    if (entryKind(found) == kInvalid || bits > m_bitCount) return false;
    m_bits >>= bits;
    m_bitCount -= bits;
    entry = found;
    return true;
}

bool Inflater::inflate(uint8_t* output, size_t outputSize, const uint8_t* input, size_t inputLength,
                       size_t zeroTail) {
    m_in = input;
    m_inLength = inputLength;
    m_inTotal = inputLength + zeroTail;
    // The zlib header's two bytes are passed over: no check of method, window or dictionary.
    m_inPos = 2;
    m_bits = 0;
    m_bitCount = 0;
    m_out = output;
    m_outSize = outputSize;
    m_outPos = 0;

    bool last = false;
    while (!last) {
        if (!needBits(3)) return false;
        last = takeBits(1) != 0;
        const uint32_t type = takeBits(2);
        bool ok = false;
        if (type == 0) {
            ok = storedBlock();
        } else if (type == 1) {
            const FixedTables& fixed = fixedTables();
            ok = codes({fixed.lengths.data(), fixed.lengthRoot},
                       {fixed.distances.data(), fixed.distanceRoot});
        } else if (type == 2) {
            ok = dynamicTables() && codes({m_lengthTable.data(), m_lengthRoot},
                                          {m_distanceTable.data(), m_distanceRoot});
        }
        if (!ok) return false;
    }
    return true;
}

bool Inflater::storedBlock() {
    // Whole bytes still held as bits go back to the input; the rest of the partial byte is
    // dropped.
    m_inPos -= size_t(m_bitCount >> 3);
    m_bits = 0;
    m_bitCount = 0;
    if (m_inTotal - m_inPos < 4) return false;
    auto byteAt = [this](size_t index) -> uint32_t { return index < m_inLength ? m_in[index] : 0; };
    const uint32_t length = byteAt(m_inPos) | byteAt(m_inPos + 1) << 8;
    const uint32_t complement = byteAt(m_inPos + 2) | byteAt(m_inPos + 3) << 8;
    m_inPos += 4;
    if (length != (complement ^ 0xFFFF)) return false;
    if (length > m_inTotal - m_inPos || length > m_outSize - m_outPos) return false;
    const size_t real = m_inPos < m_inLength ? std::min<size_t>(length, m_inLength - m_inPos) : 0;
    if (real > 0) std::memcpy(m_out + m_outPos, m_in + m_inPos, real);
    // Bytes taken from the zero tail are zero, which the output buffer already holds.
    m_outPos += length;
    m_inPos += length;
    return true;
}

bool Inflater::dynamicTables() {
    if (!needBits(14)) return false;
    const int lengthCount = int(takeBits(5)) + 257;
    const int distanceCount = int(takeBits(5)) + 1;
    const int codeLengthCount = int(takeBits(4)) + 4;

    std::array<uint8_t, 19> codeLengthLengths{};
    for (int i = 0; i < codeLengthCount; ++i) {
        if (!needBits(3)) return false;
        codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(takeBits(3));
    }
    std::vector<uint32_t>& codeLengthTable = m_distanceTable;
    int codeLengthRoot = kCodeLengthRoot;
    if (!buildTable(codeLengthLengths.data(), 19, codeLengthRoot, CodeKind::CodeLengths,
                    codeLengthTable))
        return false;

    std::array<uint8_t, 288 + 32> lengths{};
    const int total = lengthCount + distanceCount;
    int index = 0;
    while (index < total) {
        uint32_t entry;
        if (!decodeSymbol({codeLengthTable.data(), codeLengthRoot}, entry)) return false;
        const uint32_t symbol = entryValue(entry);
        if (symbol < 16) {
            lengths[index++] = uint8_t(symbol);
            continue;
        }
        uint8_t value = 0;
        int repeat = 0;
        if (symbol == 16) {
            if (index == 0 || !needBits(2)) return false;
            value = lengths[index - 1];
            repeat = 3 + int(takeBits(2));
        } else if (symbol == 17) {
            if (!needBits(3)) return false;
            repeat = 3 + int(takeBits(3));
        } else {
            if (!needBits(7)) return false;
            repeat = 11 + int(takeBits(7));
        }
        if (repeat > total - index) return false;
        std::memset(lengths.data() + index, value, size_t(repeat));
        index += repeat;
    }
    // Without an end-of-block code no block could ever end.
    if (lengths[256] == 0) return false;
    m_lengthRoot = kLengthRoot;
    m_distanceRoot = kDistanceRoot;
    if (!buildTable(lengths.data(), lengthCount, m_lengthRoot, CodeKind::Lengths, m_lengthTable) ||
        !buildTable(lengths.data() + lengthCount, distanceCount, m_distanceRoot,
                    CodeKind::Distances, m_distanceTable))
        return false;
    // Pairing literals takes a pass over the whole root, which pays only in a block of many
    // symbols: one with little input left has few, as the blocks of small pictures do.
    if (m_inPos < m_inLength && m_inLength - m_inPos >= kPairingInput)
        pairLiterals(m_lengthTable.data(), m_lengthRoot);
    return true;
}

bool Inflater::codes(Table lengthTable, Table distanceTable) {
    // The hot loop keeps the bit buffer in locals (the output bytes may alias anything, so
    // members would be reloaded after every write) and refills a whole word at a time, to 56 bits
    // or more. It runs while the input holds two refills and the output room for the literals of
    // one turn, so no step in it checks the input's end and only a match checks the output's; the
    // careful loop below finishes the block. A turn decodes up to three literal entries (at most
    // 33 bits: literal entries are all in the root) for one refill, or a length and a distance
    // with their extra bits (at most 49 bits).
    constexpr size_t kInputMargin = 16;
    constexpr size_t kOutputMargin = 3 * 2;
    const uint8_t* const in = m_in;
    const size_t inLength = m_inLength;
    uint8_t* const out = m_out;
    const size_t outSize = m_outSize;
    const uint32_t* const lengthEntries = lengthTable.entries;
    const uint32_t* const distanceEntries = distanceTable.entries;
    const int lengthRoot = lengthTable.rootBits;
    const int distanceRoot = distanceTable.rootBits;
    const uint64_t lengthMask = (uint64_t(1) << lengthRoot) - 1;
    const uint64_t distanceMask = (uint64_t(1) << distanceRoot) - 1;
    uint64_t bits = m_bits;
    int count = m_bitCount;
    size_t inPos = m_inPos;
    size_t outPos = m_outPos;
    bool finished = false;
    bool ok = false;
    // No closure here calls another: a closure that holds another one by reference made the
    // compiler keep the bit buffer in memory.
    auto refill = [&] { refillWord(in, inPos, bits, count); };
    auto take = [&](uint32_t entry) {
        bits >>= entryBits(entry);
        count -= int(entryBits(entry));
    };
    // A literal entry's one or two bytes: a single literal holds its byte twice, so both
    // stores write it.
    auto put = [&](uint32_t entry) {
        const uint32_t bytes = entryKind(entry);
        out[outPos] = uint8_t(entryValue(entry));
        out[outPos + bytes - 1] = uint8_t(entryValue(entry) >> 8);
        outPos += bytes;
    };
    auto room = [&] {
        return inPos + kInputMargin <= inLength && outPos + kOutputMargin <= outSize;
    };
    // Each turn starts refilled, with the entry of its first code looked up. A refill loads a
    // whole word of input, so the bits past the count are the next input bits too, until they
    // are shifted out: after at most 49 bits taken since a refill, 15 real bits are left, enough
    // to look up the next code before refilling, which lets the look-up go ahead of the refill.
    auto nextTurn = [&] {
        const uint32_t next = lengthEntries[bits & lengthMask];
        refillWord(in, inPos, bits, count);
        return next;
    };
    uint32_t entry = 0;
    if (room()) {
        refill();
        entry = lengthEntries[bits & lengthMask];
    }
    while (room()) {
        if (entry & kLiteralBits) {
            take(entry);
            put(entry);
            entry = lengthEntries[bits & lengthMask];
            if (entry & kLiteralBits) {
                take(entry);
                put(entry);
                entry = lengthEntries[bits & lengthMask];
                if (entry & kLiteralBits) {
                    take(entry);
                    put(entry);
                    entry = nextTurn();
                    continue;
                }
            }
            // A refill leaves the low bits, and so the entry looked up, as they are.
            refill();
        }
        if (entry & kSpecialBits) [[unlikely]] {
            entry = lookUp(lengthEntries, lengthRoot, bits);
            if (entry & kLiteralBits) {
                // A literal with a code longer than the root.
                take(entry);
                put(entry);
                entry = nextTurn();
                continue;
            }
            if (entryKind(entry) == kEnd) {
                take(entry);
                finished = ok = true;
                break;
            }
            if (entryKind(entry) == kInvalid) {
                finished = true;
                break;
            }
        }
        const size_t length = entryLength(entry, bits);
        take(entry);
        entry = distanceEntries[bits & distanceMask];
        if (entry & kSpecialBits) [[unlikely]] {
            entry = lookUp(distanceEntries, distanceRoot, bits);
            if (entryKind(entry) == kInvalid) {
                finished = true;
                break;
            }
        }
        const size_t distance = entryValue(entry) + entryExtra(entry, bits);
        take(entry);
        if (distance > outPos || length > outSize - outPos) {
            finished = true;
            break;
        }
        // The next turn's look-up does not wait for the copy.
        entry = nextTurn();
        uint8_t* const to = out + outPos;
        if (distance >= 16 && length - 4 <= 12)
            copyShortMatch(to, distance, length);
        else
            copyMatch(to, distance, length);
        outPos += length;
    }
    m_bits = bits;
    m_bitCount = count;
    m_inPos = inPos;
    m_outPos = outPos;
    if (finished) return ok;
    return codesCarefully(lengthTable, distanceTable);
}

bool Inflater::codesCarefully(Table lengthTable, Table distanceTable) {
    for (;;) {
        // Enough for a length and a distance with their extra bits, while the input lasts.
        if (m_bitCount < 49) refill();
        uint32_t entry = lookUp(lengthTable.entries, lengthTable.rootBits, m_bits);
        if (entry & kLiteralBits) {
            // Of two literals only the first is taken here, so that a stream ends exactly where
            // its input or the output room does.
            const int codeBits = int(entryCodeBits(entry));
            if (codeBits > m_bitCount || m_outPos >= m_outSize) return false;
            takeBits(codeBits);
            m_out[m_outPos++] = uint8_t(entryValue(entry));
            continue;
        }
        if (entryKind(entry) == kInvalid || int(entryBits(entry)) > m_bitCount) return false;
        if (entryKind(entry) == kEnd) {
            takeBits(int(entryBits(entry)));
            return true;
        }
        const size_t length = entryLength(entry, m_bits);
        takeBits(int(entryBits(entry)));

        entry = lookUp(distanceTable.entries, distanceTable.rootBits, m_bits);
        if (entryKind(entry) == kInvalid || int(entryBits(entry)) > m_bitCount) return false;
        const size_t distance = entryValue(entry) + entryExtra(entry, m_bits);
        takeBits(int(entryBits(entry)));
        if (distance > m_outPos || length > m_outSize - m_outPos) return false;
        copyMatch(m_out + m_outPos, distance, length);
        m_outPos += length;
    }
}

} // namespace korvane
