// PNG decoding by the engine against libpng and Qt's own PNG reader, on the same bytes in the same
// run.
//
// Each benchmark decodes its pictures with all three in every iteration, one after the other, and
// reports the time of each (engine_ms, libpng_ms, qt_ms: the fastest pass over its pictures),
// engine / libpng as "libpng_ratio" (targets: at most 0.8 on photo pictures, 0.5 on flat ones)
// and engine / Qt as "ratio". libpng decodes to 8-bit BGRA; Qt's side includes the conversion to
// premultiplied ARGB32, so that it ends with the engine's pixels. Run with
// --benchmark_repetitions=5 (or more) for min, median and max over the rounds.

#include "png_bench_images.h"

#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using korvane::bench::largest;
using korvane::bench::NamedPng;
using korvane::bench::smallest;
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

void decodeLibpng(const QByteArray& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size()))) return;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
}

// The machine may be busy with other work: besides the mean, each side's fastest pass is kept,
// and "ratio" compares the fastest passes, which interference can only lengthen.
void compare(benchmark::State& state, const std::vector<NamedPng>& pictures) {
    Clock::duration engine{}, libpng{}, qt{};
    Clock::duration fastestEngine = Clock::duration::max(), fastestLibpng = fastestEngine,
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
        timed(
            [&] {
                for (const NamedPng& png : pictures)
                    decodeLibpng(png.bytes);
            },
            libpng, fastestLibpng);
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = seconds(fastestEngine) * 1000;
    state.counters["qt_ms"] = seconds(fastestQt) * 1000;
    state.counters["libpng_ms"] = seconds(fastestLibpng) * 1000;
    state.counters["ratio"] = seconds(fastestEngine) / seconds(fastestQt);
    state.counters["libpng_ratio"] = seconds(fastestEngine) / seconds(fastestLibpng);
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
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", smallest)
            ->ComputeStatistics("max", largest);
    }
    benchmark::RegisterBenchmark("png_decode/all_generated",
                                 [](benchmark::State& state) { compare(state, generated()); })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest);
    benchmark::RegisterBenchmark("png_decode/suite",
                                 [](benchmark::State& state) {
                                     static const std::vector<NamedPng> suite =
                                         korvane::bench::suitePngs();
                                     if (suite.empty())
                                         state.SkipWithError("conformance files not found");
                                     compare(state, suite);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
