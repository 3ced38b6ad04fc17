// The engine's own inflate against zlib's uncompress on the same streams, in the same run.
//
// Each benchmark inflates its stream with both in every iteration into the same buffer;
// "own_ms" and "zlib_ms" are the times of one inflate, "ratio" is own / zlib, and "MB/s" the own
// inflate's output rate.

#include "png_bench_images.h"

#include "graphics/Inflater.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct Stream {
    std::string name;
    QByteArray compressed;
    size_t size = 0;
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void compare(benchmark::State& state, const Stream& stream) {
    const korvane::ZlibLibrary& zlib = korvane::ZlibLibrary::instance();
    std::vector<uint8_t> out(stream.size);
    const auto* in = reinterpret_cast<const uint8_t*>(stream.compressed.constData());
    const size_t inSize = size_t(stream.compressed.size());
    // The machine may be busy with other work: "ratio" compares each side's fastest run, which
    // interference can only lengthen; "mean_ratio" compares the means.
    Clock::duration own{}, reference{};
    Clock::duration fastestOwn = Clock::duration::max(), fastestReference = fastestOwn;
    for (auto _ : state) {
        auto start = Clock::now();
        korvane::Inflater inflater;
        if (!inflater.inflate(out.data(), out.size(), in, inSize))
            state.SkipWithError("own inflate failed");
        auto middle = Clock::now();
        own += middle - start;
        fastestOwn = std::min(fastestOwn, middle - start);
        size_t produced = out.size();
        if (zlib.uncompress(out.data(), produced, in, inSize) != korvane::ZlibLibrary::Ok)
            state.SkipWithError("zlib failed");
        const auto end = Clock::now();
        reference += end - middle;
        fastestReference = std::min(fastestReference, end - middle);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["own_ms"] = seconds(fastestOwn) * 1000;
    state.counters["zlib_ms"] = seconds(fastestReference) * 1000;
    state.counters["ratio"] = seconds(fastestOwn) / seconds(fastestReference);
    state.counters["mean_ratio"] = seconds(own) / seconds(reference);
    state.counters["MB/s"] = double(stream.size) / seconds(fastestOwn) / 1e6;
}

Stream fromPng(const korvane::bench::NamedPng& png) {
    Stream s{png.name, korvane::bench::idatStream(png.bytes), 0};
    // The inflated size: grow until zlib fits it.
    std::vector<uint8_t> out(size_t(png.bytes.size()) * 4 + 1024);
    for (;;) {
        size_t produced = out.size();
        const int result = korvane::ZlibLibrary::instance().uncompress(
            out.data(), produced, reinterpret_cast<const uint8_t*>(s.compressed.constData()),
            size_t(s.compressed.size()));
        if (result == korvane::ZlibLibrary::Ok) {
            s.size = produced;
            return s;
        }
        if (result != korvane::ZlibLibrary::BufError) return s;
        out.resize(out.size() * 2);
    }
}

std::vector<Stream> streams() {
    std::vector<Stream> all;
    for (const auto& png : korvane::bench::generatedPngs())
        all.push_back(fromPng(png));
    // Text-like and random data at three levels.
    QByteArray text, noise;
    uint32_t seed = 99;
    for (int i = 0; i < 4 << 20; ++i) {
        seed = seed * 1664525u + 1013904223u;
        text += "lorem ipsum dolor sit amet, consectetur adipiscing elit "[(seed >> 20) % 57];
        noise += char(seed >> 24);
    }
    for (const int level : {1, 6, 9})
        all.push_back({"text_level" + std::to_string(level), korvane::bench::deflate(text, level),
                       size_t(text.size())});
    all.push_back({"random_level6", korvane::bench::deflate(noise, 6), size_t(noise.size())});
    // The whole suite's image data as one set of many small streams is measured per stream
    // below through the largest few; small streams are dominated by set-up on both sides.
    return all;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    static const std::vector<Stream> all = streams();
    for (const Stream& stream : all) {
        if (stream.size == 0) continue;
        benchmark::RegisterBenchmark(("inflate/" + stream.name).c_str(),
                                     [&stream](benchmark::State& state) { compare(state, stream); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
