// PNG decoding by the engine against Qt's own PNG reader, on the same bytes in the same run.
//
// Each benchmark decodes its pictures with both in every iteration and reports the time of each
// (engine_ms, qt_ms: the fastest pass over its pictures) and engine / Qt as "ratio". Qt's side
// includes the conversion to premultiplied ARGB32, so that both end with the same pixels.
// "own_ratio" is the engine with its own inflate (zlib hidden) against the same Qt time.

#include "png_bench_images.h"

#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using korvane::bench::NamedPng;
using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void decodeEngine(const QByteArray& bytes) {
    korvane::RasterImage raster;
    korvane::PngReader parser;
    parser.load(bytes, raster, 0, int32_t(bytes.size()));
    benchmark::DoNotOptimize(raster.bits());
}

void decodeQt(const QByteArray& bytes) {
    QImage image;
    image.loadFromData(bytes, "PNG");
    const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    benchmark::DoNotOptimize(converted.constBits());
}

// The machine may be busy with other work: besides the mean, each side's fastest pass is kept,
// and "ratio" compares the fastest passes, which interference can only lengthen.
void compare(benchmark::State& state, const std::vector<NamedPng>& pictures) {
    Clock::duration engine{}, own{}, qt{};
    Clock::duration fastestEngine = Clock::duration::max(), fastestOwn = fastestEngine,
                    fastestQt = fastestEngine;
    auto timed = [](auto&& work, Clock::duration& total, Clock::duration& fastest) {
        const auto start = Clock::now();
        work();
        const auto spent = Clock::now() - start;
        total += spent;
        fastest = std::min(fastest, spent);
    };
    for (auto _ : state) {
        timed(
            [&] {
                for (const NamedPng& png : pictures)
                    decodeEngine(png.bytes);
            },
            engine, fastestEngine);
        timed(
            [&] {
                for (const NamedPng& png : pictures)
                    decodeQt(png.bytes);
            },
            qt, fastestQt);
        korvane::ZlibLibrary::setHiddenForTesting(true);
        timed(
            [&] {
                for (const NamedPng& png : pictures)
                    decodeEngine(png.bytes);
            },
            own, fastestOwn);
        korvane::ZlibLibrary::setHiddenForTesting(false);
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = seconds(fastestEngine) * 1000;
    state.counters["qt_ms"] = seconds(fastestQt) * 1000;
    state.counters["own_inflate_ms"] = seconds(fastestOwn) * 1000;
    state.counters["ratio"] = seconds(fastestEngine) / seconds(fastestQt);
    state.counters["own_ratio"] = seconds(fastestOwn) / seconds(fastestQt);
    state.counters["mean_ratio"] = seconds(engine) / seconds(qt);
    state.counters["n"] = n;
}

const std::vector<NamedPng>& generated() {
    static const std::vector<NamedPng> pictures = korvane::bench::generatedPngs();
    return pictures;
}

void registerAll() {
    for (size_t i = 0; i < generated().size(); ++i) {
        benchmark::RegisterBenchmark(
            ("png_decode/" + generated()[i].name).c_str(),
            [i](benchmark::State& state) { compare(state, {generated()[i]}); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("png_decode/all_generated", [](benchmark::State& state) {
        compare(state, generated());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("png_decode/suite", [](benchmark::State& state) {
        static const std::vector<NamedPng> suite = korvane::bench::suitePngs();
        if (suite.empty()) state.SkipWithError("conformance files not found");
        compare(state, suite);
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
