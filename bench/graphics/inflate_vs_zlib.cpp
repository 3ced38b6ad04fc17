// The engine's own inflate against zlib's uncompress and libdeflate on the same streams, in the
// same run.
//
// Each benchmark inflates its set of streams with all three in every iteration, one after the
// other, into the same buffers. "own_ms", "zlib_ms" and "libdeflate_ms" are the fastest pass of
// each over the set; "ratio" is own / zlib and "libdeflate_ratio" own / libdeflate (the target is
// at most 1.3); "MB/s" the own inflate's output rate. Run with --benchmark_repetitions=5 (or
// more) for min, median and max over the rounds.

#include "png_bench_images.h"

#include "graphics/Inflater.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Stream {
    QByteArray compressed;
    size_t size = 0;
};

struct StreamSet {
    std::string name;
    std::vector<Stream> streams;
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

const uint8_t* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const uint8_t*>(data.constData());
}

void compare(benchmark::State& state, const StreamSet& set) {
    const korvane::ZlibLibrary& zlib = korvane::ZlibLibrary::instance();
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> deflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    size_t largest = 0, total = 0;
    for (const Stream& s : set.streams) {
        largest = std::max(largest, s.size);
        total += s.size;
    }
    std::vector<uint8_t> out(largest);
    // The machine may be busy with other work: the ratios compare each side's fastest pass,
    // which interference can only lengthen.
    Clock::duration fastestOwn = Clock::duration::max(), fastestZlib = fastestOwn,
                    fastestDeflate = fastestOwn;
    auto timed = [](auto&& work, Clock::duration& fastest) {
        const auto start = Clock::now();
        work();
        fastest = std::min(fastest, Clock::now() - start);
    };
    for (auto _ : state) {
        timed(
            [&] {
                for (const Stream& s : set.streams) {
                    korvane::Inflater inflater;
                    if (!inflater.inflate(out.data(), s.size, bytesOf(s.compressed),
                                          size_t(s.compressed.size())))
                        state.SkipWithError("own inflate failed");
                }
                benchmark::DoNotOptimize(out.data());
            },
            fastestOwn);
        timed(
            [&] {
                for (const Stream& s : set.streams) {
                    size_t produced = s.size;
                    if (zlib.uncompress(out.data(), produced, bytesOf(s.compressed),
                                        size_t(s.compressed.size())) != korvane::ZlibLibrary::Ok)
                        state.SkipWithError("zlib failed");
                }
                benchmark::DoNotOptimize(out.data());
            },
            fastestZlib);
        timed(
            [&] {
                for (const Stream& s : set.streams) {
                    size_t produced = 0;
                    if (libdeflate_zlib_decompress(deflater.get(), s.compressed.constData(),
                                                   size_t(s.compressed.size()), out.data(), s.size,
                                                   &produced) != LIBDEFLATE_SUCCESS)
                        state.SkipWithError("libdeflate failed");
                }
                benchmark::DoNotOptimize(out.data());
            },
            fastestDeflate);
    }
    state.counters["own_ms"] = seconds(fastestOwn) * 1000;
    state.counters["zlib_ms"] = seconds(fastestZlib) * 1000;
    state.counters["libdeflate_ms"] = seconds(fastestDeflate) * 1000;
    state.counters["ratio"] = seconds(fastestOwn) / seconds(fastestZlib);
    state.counters["libdeflate_ratio"] = seconds(fastestOwn) / seconds(fastestDeflate);
    state.counters["MB/s"] = double(total) / seconds(fastestOwn) / 1e6;
}

// A zlib stream of data at a level and with a strategy (Z_FIXED for fixed Huffman blocks only).
Stream zlibStream(const QByteArray& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = const_cast<Bytef*>(bytesOf(data));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return {out, size_t(data.size())};
}

// The inflated size of a PNG's image data: grow until zlib fits it.
Stream fromPng(const QByteArray& png) {
    Stream s{korvane::bench::idatStream(png), 0};
    std::vector<uint8_t> out(size_t(png.size()) * 4 + 1024);
    for (;;) {
        size_t produced = out.size();
        const int result = korvane::ZlibLibrary::instance().uncompress(
            out.data(), produced, bytesOf(s.compressed), size_t(s.compressed.size()));
        if (result == korvane::ZlibLibrary::Ok) {
            s.size = produced;
            return s;
        }
        if (result != korvane::ZlibLibrary::BufError) return s;
        out.resize(out.size() * 2);
    }
}

std::vector<StreamSet> streamSets() {
    std::vector<StreamSet> all;
    for (const auto& png : korvane::bench::generatedPngs())
        all.push_back({png.name, {fromPng(png.bytes)}});
    StreamSet suite{"pngsuite_all", {}};
    for (const auto& png : korvane::bench::suitePngs()) {
        Stream s = fromPng(png.bytes);
        if (s.size > 0) suite.streams.push_back(s);
    }
    if (!suite.streams.empty()) all.push_back(suite);

    // Text-like and random data.
    QByteArray text, noise;
    uint32_t seed = 99;
    for (int i = 0; i < 4 << 20; ++i) {
        seed = seed * 1664525u + 1013904223u;
        text += "lorem ipsum dolor sit amet, consectetur adipiscing elit "[(seed >> 20) % 57];
        noise += char(seed >> 24);
    }
    all.push_back({"stored_blocks", {zlibStream(text, 0)}});
    all.push_back({"fixed_huffman", {zlibStream(text, 6, Z_FIXED)}});
    for (const int level : {1, 6, 9})
        all.push_back({"dynamic_text_level" + std::to_string(level), {zlibStream(text, level)}});
    all.push_back({"random_level6", {zlibStream(noise, 6)}});
    // Many tiny streams, where setting up dominates.
    StreamSet tiny{"tiny_streams", {}};
    for (int i = 0; i < 2000; ++i) {
        const QByteArray piece = text.mid(i * 97, 16 + i % 200);
        tiny.streams.push_back(zlibStream(piece, 6, i % 2 ? Z_FIXED : Z_DEFAULT_STRATEGY));
    }
    all.push_back(tiny);
    return all;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    static const std::vector<StreamSet> all = streamSets();
    for (const StreamSet& set : all) {
        benchmark::RegisterBenchmark(("inflate/" + set.name).c_str(),
                                     [&set](benchmark::State& state) { compare(state, set); })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", korvane::bench::smallest)
            ->ComputeStatistics("max", korvane::bench::largest);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
