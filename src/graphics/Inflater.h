#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// The PNG reader's decoder for zlib-wrapped deflate data, used for every stream whether the
// system's zlib is there or not. It writes into a buffer of the size the caller expects and never
// past it, and reports only success or failure.
//
// What it accepts beyond a strict reading of the formats, on purpose:
// - the two zlib header bytes are skipped unchecked and the Adler-32 trailer is never read;
// - distance codes 30 and 31 (distances up to 65536) and length symbols 286 and 287 (length 0);
// - a distance code with a single code of one bit, or with no code at all (a block that then
//   uses a distance fails), as deflate itself allows; other incomplete codes are refused;
// - zero bytes that the caller declares to follow the data (zeroTail) are read as input, so a
//   final block cut short can still end.
class Inflater {
  public:
    Inflater();

    // Decodes input into output[0, outputSize). Bytes past the last decoded one are left as they
    // were. True when a final block ended cleanly.
    bool inflate(uint8_t* output, size_t outputSize, const uint8_t* input, size_t inputLength,
                 size_t zeroTail = 0);
    // Bytes written by the last call, also after a failure.
    size_t produced() const { return m_outPos; }

    // The most output any stream of this many input bytes can give (258 bytes from two bits).
    static uint64_t maxOutputFor(uint64_t inputBytes) { return inputBytes * 1032 + 1032; }

  private:
    // A decoding table and the bits its root is indexed with.
    struct Table {
        const uint32_t* entries;
        int rootBits;
    };

    bool refill();
    bool needBits(int count);
    uint32_t takeBits(int count);
    bool decodeSymbol(Table table, uint32_t& entry);
    bool storedBlock();
    bool dynamicTables();
    bool codes(Table lengthTable, Table distanceTable);
    bool codesCarefully(Table lengthTable, Table distanceTable);

    const uint8_t* m_in = nullptr;
    size_t m_inLength = 0;
    size_t m_inTotal = 0;
    size_t m_inPos = 0;
    uint64_t m_bits = 0;
    int m_bitCount = 0;
    uint8_t* m_out = nullptr;
    size_t m_outSize = 0;
    size_t m_outPos = 0;

    std::vector<uint32_t> m_lengthTable;
    std::vector<uint32_t> m_distanceTable;
    int m_lengthRoot = 0;
    int m_distanceRoot = 0;
};

} // namespace korvane
