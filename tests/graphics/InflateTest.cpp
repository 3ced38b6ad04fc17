// The engine's own inflate: against zlib's compress2 output, and on streams built bit by bit for
// the cases zlib never writes.

#include "PngTestBuilder.h"

#include "core/ZlibLibrary.h"
#include "graphics/Inflater.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace korvane {
namespace {

// Writes deflate bits, least significant first; Huffman codes go most significant bit first.
class BitWriter {
  public:
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (m_used == 0) m_bytes.append(char(0));
            if ((value >> i) & 1)
                m_bytes[m_bytes.size() - 1] = char(m_bytes.back() | (1 << m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    void code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            bits((code >> i) & 1, 1);
    }
    void alignToByte() { m_used = 0; }
    QByteArray bytes() const { return m_bytes; }

  private:
    QByteArray m_bytes;
    int m_used = 0;
};

// The canonical codes of a list of code lengths.
std::vector<uint32_t> canonicalCodes(const std::vector<int>& lengths) {
    std::vector<int> counts(16, 0);
    for (int length : lengths)
        if (length > 0) ++counts[length];
    std::vector<uint32_t> next(16, 0);
    uint32_t code = 0;
    for (int length = 1; length < 16; ++length) {
        code = (code + counts[length - 1]) << 1;
        next[length] = code;
    }
    std::vector<uint32_t> codes(lengths.size(), 0);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
        if (lengths[symbol] > 0) codes[symbol] = next[lengths[symbol]]++;
    return codes;
}

// A complete code over the given symbols (one symbol gets a single code of one bit).
std::vector<int> lengthsFor(const std::vector<int>& symbols, int alphabet) {
    std::vector<int> lengths(alphabet, 0);
    const int k = int(symbols.size());
    if (k == 1) {
        lengths[symbols[0]] = 1;
        return lengths;
    }
    int n = 0;
    while ((1 << n) < k)
        ++n;
    const int shorter = (1 << n) - k;
    for (int i = 0; i < k; ++i)
        lengths[symbols[i]] = i < shorter ? n - 1 : n;
    return lengths;
}

// A dynamic block's header: code lengths sent with a code-length code of 4 bits a symbol.
struct DynamicCodes {
    std::vector<int> lengthLengths, distanceLengths;
    std::vector<uint32_t> lengthCodes, distanceCodes;

    void writeHeader(BitWriter& w) const {
        w.bits(int(lengthLengths.size()) - 257, 5);
        w.bits(int(distanceLengths.size()) - 1, 5);
        w.bits(19 - 4, 4);
        static const int order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};
        for (int symbol : order)
            w.bits(symbol < 16 ? 4 : 0, 3);
        for (int length : lengthLengths)
            w.code(uint32_t(length), 4);
        for (int length : distanceLengths)
            w.code(uint32_t(length), 4);
    }
    void literal(BitWriter& w, int symbol) const {
        w.code(lengthCodes[symbol], lengthLengths[symbol]);
    }
    void distance(BitWriter& w, int symbol) const {
        w.code(distanceCodes[symbol], distanceLengths[symbol]);
    }
};

DynamicCodes dynamicCodes(const std::vector<int>& lengthSymbols, std::vector<int> distanceLengths) {
    DynamicCodes codes;
    codes.lengthLengths = lengthsFor(lengthSymbols, 286);
    codes.distanceLengths = std::move(distanceLengths);
    codes.lengthCodes = canonicalCodes(codes.lengthLengths);
    codes.distanceCodes = canonicalCodes(codes.distanceLengths);
    return codes;
}

QByteArray zlibWrap(const QByteArray& deflate, const QByteArray& expected) {
    return test::bytes({0x78, 0x01}) + deflate + test::bigEndian32(test::adler32(expected));
}

struct Inflated {
    bool ok = false;
    QByteArray bytes;
};

Inflated inflate(const QByteArray& stream, int room, size_t zeroTail = 0) {
    Inflated out;
    out.bytes = QByteArray(room, '\0');
    Inflater inflater;
    out.ok = inflater.inflate(reinterpret_cast<uint8_t*>(out.bytes.data()), size_t(room),
                              reinterpret_cast<const uint8_t*>(stream.constData()),
                              size_t(stream.size()), zeroTail);
    return out;
}

QByteArray compress(const QByteArray& data, int level) {
    const ZlibLibrary& zlib = ZlibLibrary::instance();
    size_t size = ZlibLibrary::compressBound(size_t(data.size()));
    QByteArray out(qsizetype(size), '\0');
    EXPECT_EQ(zlib.compress2(reinterpret_cast<uint8_t*>(out.data()), size,
                             reinterpret_cast<const uint8_t*>(data.constData()),
                             size_t(data.size()), level),
              ZlibLibrary::Ok);
    out.resize(qsizetype(size));
    return out;
}

// The block type of a stream's first block.
int firstBlockType(const QByteArray& stream) {
    return (uint8_t(stream[2]) >> 1) & 3;
}

QByteArray sampleData(const char* kind, int size) {
    std::mt19937 random(size);
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        if (std::string_view(kind) == "random")
            data[i] = char(random());
        else if (std::string_view(kind) == "text")
            data[i] = "the quick brown fox jumps over the lazy dog "[(i * 7 + i / 13) % 44];
        else if (std::string_view(kind) == "shades") // every byte value, as pictures have
            data[i] = char(i % 251 + random() % 5);
        else
            data[i] = char((i / 300) % 3 + (random() % 50 == 0 ? 1 : 0));
    }
    return data;
}

TEST(InflateTest, DecodesWhatZlibWrites) {
    ASSERT_TRUE(ZlibLibrary::instance().available());
    bool seen[3] = {};
    for (const char* kind : {"random", "text", "runs", "shades"}) {
        for (const int size : {0, 1, 100, 5000, 70000, 300000}) {
            for (const int level : {0, 1, 6, 9}) {
                SCOPED_TRACE(testing::Message() << kind << " " << size << " level " << level);
                const QByteArray data = sampleData(kind, size);
                const QByteArray stream = compress(data, level);
                seen[firstBlockType(stream)] = true;
                const Inflated exact = inflate(stream, size);
                EXPECT_TRUE(exact.ok);
                EXPECT_EQ(exact.bytes, data);
                // Room to spare stays zero; too little room fails.
                const Inflated roomy = inflate(stream, size + 10);
                EXPECT_TRUE(roomy.ok);
                EXPECT_EQ(roomy.bytes, data + QByteArray(10, '\0'));
                if (size > 0) EXPECT_FALSE(inflate(stream, size - 1).ok);
            }
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "stored, fixed and dynamic blocks";
}

TEST(InflateTest, StoredBlocks) {
    BitWriter w;
    w.bits(0, 1); // a stored block of 0 bytes, then a final one of 3 bytes
    w.bits(0, 2);
    w.alignToByte();
    QByteArray deflate = w.bytes() + test::bytes({0, 0, 0xFF, 0xFF, 1, 3, 0, 0xFC, 0xFF}) + "abc";
    Inflated out = inflate(zlibWrap(deflate, "abc"), 3);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, "abc");

    deflate[deflate.size() - 5] = char(0xFD); // NLEN no longer the complement of LEN
    EXPECT_FALSE(inflate(zlibWrap(deflate, "abc"), 3).ok);
}

TEST(InflateTest, HeaderAndTrailerAreNotChecked) {
    QByteArray stream = compress("hello, hello, hello", 9);
    stream[0] = 0x11;
    stream[1] = 0x22;
    stream[stream.size() - 1] = char(stream[stream.size() - 1] ^ 0x55);
    const Inflated out = inflate(stream, 19);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, "hello, hello, hello");
}

// Fixed-code symbols: literals 0-143 in 8 bits from 0x30, end of block 7 bits of zero, lengths
// 257-279 in 7 bits from 1, distances in 5 bits.
void fixedLiteral(BitWriter& w, int byte) {
    w.code(0x30 + byte, 8);
}
void fixedEnd(BitWriter& w) {
    w.code(0, 7);
}
void fixedMatch(BitWriter& w, int lengthSymbol, int lengthExtra, int extraBits, int distanceCode,
                int distanceExtra, int distanceBits) {
    if (lengthSymbol < 280)
        w.code(lengthSymbol - 256, 7);
    else
        w.code(0xC0 + lengthSymbol - 280, 8);
    w.bits(lengthExtra, extraBits);
    w.code(distanceCode, 5);
    w.bits(distanceExtra, distanceBits);
}

TEST(InflateTest, FixedAndDynamicBlocksFollowEachOther) {
    BitWriter w;
    // Two fixed blocks: "ab", then "c" and a copy of 258 bytes at distance 1.
    w.bits(0, 1);
    w.bits(1, 2);
    fixedLiteral(w, 'a');
    fixedLiteral(w, 'b');
    fixedEnd(w);
    w.bits(0, 1);
    w.bits(1, 2);
    fixedLiteral(w, 'c');
    fixedMatch(w, 285, 0, 0, 0, 0, 0);
    fixedEnd(w);
    // A final dynamic block: "xy" and a copy of 4 bytes at distance 2.
    const DynamicCodes codes = dynamicCodes({'x', 'y', 256, 258}, lengthsFor({0, 1}, 2));
    w.bits(1, 1);
    w.bits(2, 2);
    codes.writeHeader(w);
    codes.literal(w, 'x');
    codes.literal(w, 'y');
    codes.literal(w, 258);
    codes.distance(w, 1);
    codes.literal(w, 256);
    const QByteArray expected = "abc" + QByteArray(258, 'c') + "xyxyxy";
    const QByteArray stream = zlibWrap(w.bytes(), expected);
    const Inflated out = inflate(stream, int(expected.size()));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, expected);
    size_t size = size_t(expected.size());
    QByteArray reference(expected.size(), '\0');
    EXPECT_EQ(ZlibLibrary::instance().uncompress(reinterpret_cast<uint8_t*>(reference.data()), size,
                                                 reinterpret_cast<const uint8_t*>(stream.data()),
                                                 size_t(stream.size())),
              ZlibLibrary::Ok);
    EXPECT_EQ(reference, expected);
}

// A match of any length (3-258) and distance (1-32768) in fixed codes.
void fixedCopy(BitWriter& w, int length, int distance) {
    static const int lengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int distanceBase[] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    int l = 28;
    while (lengthBase[l] > length)
        --l;
    int d = 29;
    while (distanceBase[d] > distance)
        --d;
    const int lengthBits = l < 8 || l == 28 ? 0 : (l - 4) / 4;
    const int distanceBits = d < 4 ? 0 : (d - 2) / 2;
    fixedMatch(w, 257 + l, length - lengthBase[l], lengthBits, d, distance - distanceBase[d],
               distanceBits);
}

TEST(InflateTest, MatchesOfEveryShapeCopyExactly) {
    // Each match repeats bytes from distance back, overlapping itself when it is longer than its
    // distance, and writes nothing past its end: the output is checked against a byte-by-byte
    // copy, with the room ending right after the last match and with room to spare.
    for (const int distance : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 31, 300}) {
        SCOPED_TRACE(testing::Message() << "distance " << distance);
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        QByteArray expected;
        for (int i = 0; i < 300; ++i) {
            expected += char('a' + i % 23);
            fixedLiteral(w, 'a' + i % 23);
        }
        for (const int length : {3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 33, 100, 258}) {
            fixedCopy(w, length, distance);
            for (int i = 0; i < length; ++i)
                expected += expected[expected.size() - distance];
        }
        fixedEnd(w);
        const QByteArray stream = zlibWrap(w.bytes(), expected);
        const Inflated exact = inflate(stream, int(expected.size()));
        EXPECT_TRUE(exact.ok);
        EXPECT_EQ(exact.bytes, expected);
        const Inflated roomy = inflate(stream, int(expected.size()) + 20);
        EXPECT_TRUE(roomy.ok);
        EXPECT_EQ(roomy.bytes, expected + QByteArray(20, '\0'));
    }
}

TEST(InflateTest, DistancesReachingBeforeTheStartFail) {
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    fixedLiteral(w, 'a');
    fixedMatch(w, 257, 0, 0, 1, 0, 0); // distance 2 with one byte written
    fixedEnd(w);
    EXPECT_FALSE(inflate(zlibWrap(w.bytes(), ""), 10).ok);
}

// A stored block that is not the last, of up to 65535 bytes.
QByteArray storedBlock(const QByteArray& data) {
    const int size = int(data.size());
    return test::bytes(
               {0, uint8_t(size), uint8_t(size >> 8), uint8_t(~size), uint8_t(~size >> 8)}) +
           data;
}

TEST(InflateTest, DistanceCodes30And31ReachUpTo65536) {
    // 65536 bytes as stored blocks, then copies from 32769 and 65536 bytes back.
    const QByteArray data = sampleData("random", 65536);
    QByteArray deflate = storedBlock(data.left(65535)) + storedBlock(data.right(1));
    BitWriter w3;
    w3.bits(1, 1);
    w3.bits(1, 2);
    fixedMatch(w3, 257, 0, 0, 30, 0, 14);     // length 3 from 32769 back
    fixedMatch(w3, 257, 0, 0, 31, 16383, 14); // length 3 from 65536 back
    fixedEnd(w3);
    deflate += w3.bytes();
    const QByteArray expected = data + data.mid(65536 - 32769, 3) + data.mid(3, 3);
    const Inflated out = inflate(zlibWrap(deflate, expected), int(expected.size()));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, expected);
}

TEST(InflateTest, MatchesOfTheLongestCodesFollowLiteralsAtEveryBitPosition) {
    // A length code of 15 bits with 5 extra bits and a distance code of 15 bits with 14 extra
    // bits take 49 bits, the most one match can. After one to nine literals of 8 bits each, and
    // with every match moving the bit position by one, such matches come at every fill of the
    // bit buffer.
    const QByteArray history = sampleData("random", 40000);
    const QByteArray head = storedBlock(history);

    DynamicCodes codes;
    codes.lengthLengths.assign(286, 0);
    const char byLength[] = "bcdefghaijklmn"; // codes of 1 to 14 bits; 'a' has 8
    for (int i = 0; i < 14; ++i)
        codes.lengthLengths[uint8_t(byLength[i])] = i + 1;
    codes.lengthLengths[256] = 15;
    codes.lengthLengths[284] = 15; // lengths 227 to 258
    codes.distanceLengths.assign(32, 0);
    for (int i = 0; i < 14; ++i)
        codes.distanceLengths[i] = i + 1;
    codes.distanceLengths[30] = 15; // distances 32769 to 49152
    codes.distanceLengths[31] = 15;
    codes.lengthCodes = canonicalCodes(codes.lengthLengths);
    codes.distanceCodes = canonicalCodes(codes.distanceLengths);

    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    codes.writeHeader(w);
    QByteArray expected = history;
    for (int round = 0; round < 72; ++round) {
        for (int i = 0; i <= round % 9; ++i) {
            codes.literal(w, 'a');
            expected += 'a';
        }
        const int lengthExtra = round % 32;
        const int distanceExtra = round * 997 % 7000;
        codes.literal(w, 284);
        w.bits(uint32_t(lengthExtra), 5);
        codes.distance(w, 30);
        w.bits(uint32_t(distanceExtra), 14);
        const int distance = 32769 + distanceExtra;
        for (int i = 0; i < 227 + lengthExtra; ++i)
            expected += expected[expected.size() - distance];
    }
    codes.literal(w, 256);
    const Inflated out = inflate(zlibWrap(head + w.bytes(), expected), int(expected.size()));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.bytes, expected);
}

TEST(InflateTest, DistanceCodeWithOneCodeOrNone) {
    // One distance code of one bit: accepted by the format, and by zlib.
    {
        const DynamicCodes codes = dynamicCodes({'a', 256, 260}, {1});
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        codes.writeHeader(w);
        codes.literal(w, 'a');
        codes.literal(w, 260);
        codes.distance(w, 0);
        codes.literal(w, 256);
        const QByteArray expected(7, 'a');
        const QByteArray stream = zlibWrap(w.bytes(), expected);
        const Inflated out = inflate(stream, 7);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, expected);
        size_t size = 7;
        QByteArray reference(7, '\0');
        EXPECT_EQ(ZlibLibrary::instance().uncompress(
                      reinterpret_cast<uint8_t*>(reference.data()), size,
                      reinterpret_cast<const uint8_t*>(stream.data()), size_t(stream.size())),
                  ZlibLibrary::Ok);
        EXPECT_EQ(reference, expected);
        // The unused one-bit code has no symbol.
        BitWriter bad;
        bad.bits(1, 1);
        bad.bits(2, 2);
        codes.writeHeader(bad);
        codes.literal(bad, 'a');
        codes.literal(bad, 260);
        bad.bits(1, 1);
        codes.literal(bad, 256);
        EXPECT_FALSE(inflate(zlibWrap(bad.bytes(), ""), 7).ok);
    }
    // No distance code at all: a block of literals only is fine; a match in it fails.
    {
        const DynamicCodes codes = dynamicCodes({'p', 'q', 256, 257}, {0});
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        codes.writeHeader(w);
        codes.literal(w, 'p');
        codes.literal(w, 'q');
        codes.literal(w, 256);
        const Inflated out = inflate(zlibWrap(w.bytes(), "pq"), 2);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.bytes, "pq");

        BitWriter match;
        match.bits(1, 1);
        match.bits(2, 2);
        codes.writeHeader(match);
        codes.literal(match, 'p');
        codes.literal(match, 257);
        match.bits(0, 8);
        EXPECT_FALSE(inflate(zlibWrap(match.bytes(), ""), 10).ok);
    }
}

TEST(InflateTest, BadCodesAreRefused) {
    auto block = [](const std::vector<int>& lengthLengths, const std::vector<int>& distances) {
        DynamicCodes codes;
        codes.lengthLengths = lengthLengths;
        codes.distanceLengths = distances;
        codes.lengthCodes = canonicalCodes(lengthLengths);
        codes.distanceCodes = canonicalCodes(distances);
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        codes.writeHeader(w);
        if (codes.lengthLengths[256] > 0) codes.literal(w, 256);
        return zlibWrap(w.bytes(), "");
    };
    std::vector<int> complete = lengthsFor({'a', 'b', 'c', 256}, 286);
    EXPECT_TRUE(inflate(block(complete, {1, 1}), 4).ok);

    std::vector<int> oversubscribed = complete;
    oversubscribed['d'] = 2;
    EXPECT_FALSE(inflate(block(oversubscribed, {1, 1}), 4).ok);

    std::vector<int> incomplete = complete;
    incomplete['c'] = 0;
    EXPECT_FALSE(inflate(block(incomplete, {1, 1}), 4).ok);

    std::vector<int> noEnd = lengthsFor({'a', 'b', 'c', 'd'}, 286);
    EXPECT_FALSE(inflate(block(noEnd, {1, 1}), 4).ok);

    EXPECT_FALSE(inflate(block(complete, {1, 2, 2, 2}), 4).ok); // distances over-subscribed
    EXPECT_FALSE(inflate(block(complete, {2, 2, 2}), 4).ok);    // distances incomplete

    // Block type 3 does not exist.
    BitWriter w;
    w.bits(1, 1);
    w.bits(3, 2);
    EXPECT_FALSE(inflate(zlibWrap(w.bytes(), ""), 4).ok);
}

TEST(InflateTest, EndOfInput) {
    const QByteArray data = sampleData("text", 3000);
    const QByteArray stream = compress(data, 9);
    ASSERT_EQ(firstBlockType(stream), 2);
    // Cut inside the block: fails, whatever room there is.
    EXPECT_FALSE(inflate(stream.left(stream.size() / 2), 3000).ok);
    EXPECT_FALSE(inflate(QByteArray(), 10).ok);

    // A final fixed block that lost its end-of-block code ends on the zero bytes after the data.
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    fixedLiteral(w, 'z');
    const QByteArray cut = test::bytes({0x78, 0x01}) + w.bytes();
    EXPECT_FALSE(inflate(cut, 1).ok);
    const Inflated completed = inflate(cut, 1, 2);
    EXPECT_TRUE(completed.ok);
    EXPECT_EQ(completed.bytes, "z");
}

TEST(InflateTest, RandomBytesNeverOverrunTheOutput) {
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        QByteArray stream(int(random() % 200), '\0');
        for (char& c : stream)
            c = char(random());
        if (stream.size() > 2)
            stream[2] = char((stream[2] & ~6) | (round % 3 == 0 ? 2 : 4)); // fixed or dynamic
        const int room = int(random() % 300);
        QByteArray guarded(room + 16, char(0x5A));
        Inflater inflater;
        inflater.inflate(reinterpret_cast<uint8_t*>(guarded.data()), size_t(room),
                         reinterpret_cast<const uint8_t*>(stream.constData()),
                         size_t(stream.size()), size_t(random() % 4));
        ASSERT_LE(inflater.produced(), size_t(room));
        ASSERT_EQ(guarded.right(16), QByteArray(16, char(0x5A)));
    }
}

} // namespace
} // namespace korvane
