#pragma once

// Pictures for the PNG and inflate benchmarks: the conformance suite's files, and 1920 x 1080
// pictures made here (photo-like and flat colour, RGB and RGBA, plain and interlaced) with a
// small encoder that filters rows the way common encoders do and deflates with zlib.

#include "core/ZlibLibrary.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace korvane::bench {

struct NamedPng {
    std::string name;
    QByteArray bytes;
};

inline QByteArray bigEndian(uint32_t value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(value >> (24 - 8 * i));
    return out;
}

inline QByteArray chunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type, 4) + data;
    const auto* p = reinterpret_cast<const uint8_t*>(body.constData());
    return bigEndian(uint32_t(data.size())) + body +
           bigEndian(ZlibLibrary::instance().crc32(0, p, size_t(body.size())));
}

inline QByteArray deflate(const QByteArray& raw, int level) {
    size_t size = ZlibLibrary::compressBound(size_t(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    ZlibLibrary::instance().compress2(reinterpret_cast<uint8_t*>(out.data()), size,
                                      reinterpret_cast<const uint8_t*>(raw.constData()),
                                      size_t(raw.size()), level);
    out.resize(qsizetype(size));
    return out;
}

// Filters one row with the filter whose output has the smallest sum of absolute values.
inline void filterRow(const uint8_t* row, const uint8_t* prior, size_t length, size_t bpp,
                      QByteArray& out) {
    std::vector<uint8_t> best, trial(length);
    long bestSum = -1;
    int bestType = 0;
    for (int type = 0; type <= 4; ++type) {
        long sum = 0;
        for (size_t i = 0; i < length; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = prior ? prior[i] : 0;
            const int c = (prior && i >= bpp) ? prior[i - bpp] : 0;
            int predictor = 0;
            if (type == 1)
                predictor = a;
            else if (type == 2)
                predictor = b;
            else if (type == 3)
                predictor = (a + b) / 2;
            else if (type == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                predictor = (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
            }
            trial[i] = uint8_t(row[i] - predictor);
            sum += trial[i] < 128 ? trial[i] : 256 - trial[i];
        }
        if (bestSum < 0 || sum < bestSum) {
            bestSum = sum;
            bestType = type;
            best = trial;
        }
    }
    out += char(bestType);
    out.append(reinterpret_cast<const char*>(best.data()), qsizetype(length));
}

// A PNG of 8-bit RGB (channels 3) or RGBA (channels 4) samples, rows top first.
inline QByteArray encodePng(const std::vector<uint8_t>& samples, int width, int height,
                            int channels, bool interlaced) {
    static const int passes[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                     {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
    static const int single[1][4] = {{0, 0, 1, 1}};
    const auto& layout = interlaced ? passes : single;
    const int count = interlaced ? 7 : 1;
    QByteArray raw;
    for (int p = 0; p < count; ++p) {
        const int* pass = layout[p];
        std::vector<uint8_t> prior, row;
        for (int y = pass[0]; y < height; y += pass[2]) {
            row.clear();
            for (int x = pass[1]; x < width; x += pass[3])
                for (int c = 0; c < channels; ++c)
                    row.push_back(samples[(size_t(y) * width + x) * channels + c]);
            if (row.empty()) break;
            filterRow(row.data(), prior.empty() ? nullptr : prior.data(), row.size(),
                      size_t(channels), raw);
            prior = row;
        }
    }
    const char signature[8] = {char(137), 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    QByteArray header = bigEndian(uint32_t(width)) + bigEndian(uint32_t(height));
    header += char(8);
    header += char(channels == 4 ? 6 : 2);
    header += QByteArray(2, '\0');
    header += char(interlaced ? 1 : 0);
    const QByteArray stream = deflate(raw, 6);
    QByteArray file = QByteArray(signature, 8) + chunk("IHDR", header);
    // IDAT in chunks of 64 KiB, as common encoders write them.
    for (qsizetype pos = 0; pos < stream.size(); pos += 65536)
        file += chunk("IDAT", stream.mid(pos, 65536));
    return file + chunk("IEND", {});
}

// Smooth shading with a little grain; or a few large areas of flat colour.
inline std::vector<uint8_t> makePicture(int width, int height, int channels, bool photo) {
    std::vector<uint8_t> samples(size_t(width) * height * channels);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            uint8_t* px = &samples[(size_t(y) * width + x) * channels];
            int rgba[4];
            if (photo) {
                rgba[0] = int(128 + 100 * std::sin(x * 0.004 + y * 0.002)) + grain;
                rgba[1] = int(128 + 90 * std::sin(x * 0.003 - y * 0.005 + 1)) + grain;
                rgba[2] = int(110 + 80 * std::cos((x + y) * 0.0025)) + grain;
                rgba[3] = int(200 + 55 * std::sin(x * 0.01) * std::cos(y * 0.013));
            } else {
                const int area = (x / 480) + 4 * (y / 360);
                rgba[0] = (area * 53) & 255;
                rgba[1] = (area * 97 + 40) & 255;
                rgba[2] = (area * 31 + 90) & 255;
                rgba[3] = area % 5 == 0 ? 0 : 255;
            }
            for (int c = 0; c < channels; ++c)
                px[c] = uint8_t(std::clamp(rgba[c], 0, 255));
        }
    }
    return samples;
}

inline std::vector<NamedPng> generatedPngs() {
    std::vector<NamedPng> out;
    for (const bool photo : {true, false})
        for (const int channels : {3, 4})
            for (const bool interlaced : {false, true}) {
                const std::string name = std::string(photo ? "photo" : "flat") +
                                         (channels == 4 ? "_rgba" : "_rgb") +
                                         (interlaced ? "_interlaced" : "");
                out.push_back({name, encodePng(makePicture(1920, 1080, channels, photo), 1920, 1080,
                                               channels, interlaced)});
            }
    return out;
}

// The PNG conformance suite: under KORVANE_TESTDATA when that is set and holds it, else under the
// folder the build found. Empty when neither holds it; the suite's benchmark then reports that.
inline QString suiteFolder() {
    for (const QString& root :
         {qEnvironmentVariable("KORVANE_TESTDATA"), QStringLiteral(KORVANE_TESTDATA_DIR)}) {
        const QDir folder(root + "/pngsuite");
        if (!root.isEmpty() && folder.exists()) return folder.path();
    }
    return {};
}

// The suite's files that are meant to decode.
inline std::vector<NamedPng> suitePngs() {
    std::vector<NamedPng> out;
    const QDir dir(suiteFolder());
    for (const QString& name : dir.entryList({"*.png"}, QDir::Files, QDir::Name)) {
        if (name.startsWith('x')) continue;
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) out.push_back({name.toStdString(), file.readAll()});
    }
    return out;
}

// Statistics over the repetitions of a benchmark, beside the mean and median it reports itself.
inline double smallest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

inline double largest(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

// The concatenated image data of a PNG: its zlib stream.
inline QByteArray idatStream(const QByteArray& png) {
    QByteArray stream;
    for (qsizetype pos = 8; pos + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(png.constData() + pos);
        const qsizetype length = qsizetype(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
        if (png.mid(pos + 4, 4) == "IDAT") stream += png.mid(pos + 8, length);
        pos += length + 12;
    }
    return stream;
}

} // namespace korvane::bench
