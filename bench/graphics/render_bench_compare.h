#pragma once

// What the drawing benchmarks share: a test picture and a side-by-side timing of the engine
// against Qt in the same run.

#include "graphics/ImagingCapabilities.h"
#include "graphics/RasterImage.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace korvane::bench {

// A 1920 x 1080 picture with colour gradients and a soft alpha pattern, premultiplied, in the
// engine's bottom-up layout.
inline void fillTestPicture(RasterImage& raster, int width = 1920, int height = 1080) {
    raster.create(width, height);
    uint8_t* p = raster.bits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            const int a = 128 + ((x * 7 + y * 3) % 128);
            p[0] = uint8_t((x & 255) * a / 255);
            p[1] = uint8_t((y & 255) * a / 255);
            p[2] = uint8_t(((x + y) & 255) * a / 255);
            p[3] = uint8_t(a);
        }
}

// The picture as Qt keeps it (top row first), for Qt's side of a comparison.
inline QImage uprightCopy(const RasterImage& raster) {
    return QImage(raster.bits(), raster.width(), raster.height(), raster.rowBytes(),
                  QImage::Format_ARGB32_Premultiplied)
        .mirrored(false, true);
}

// A white surface to draw on.
inline QImage whiteCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0xFFFFFFFFu);
    return canvas;
}

// The engine without the bridge, so that it draws with its own code.
struct OwnCodeProfile {
    OwnCodeProfile() {
        ImagingCapabilities profile;
        profile.bridgePresent = false;
        ImagingCapabilities::setForTesting(profile);
    }
    ~OwnCodeProfile() { ImagingCapabilities::resetForTesting(); }
};

// Runs each side once per iteration and reports the fastest pass of each (interference from
// other work on the machine can only lengthen a pass) and engine / Qt as "ratio".
inline void compare(benchmark::State& state, const std::function<void()>& engine,
                    const std::function<void()>& qt, const std::string& prefix = "") {
    using Clock = std::chrono::steady_clock;
    auto fastestEngine = Clock::duration::max(), fastestQt = Clock::duration::max();
    auto timed = [](const std::function<void()>& work, Clock::duration& fastest) {
        const auto start = Clock::now();
        work();
        fastest = std::min(fastest, Clock::now() - start);
    };
    for (auto _ : state) {
        timed(engine, fastestEngine);
        timed(qt, fastestQt);
    }
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    state.counters[prefix + "engine_ms"] = ms(fastestEngine);
    state.counters[prefix + "qt_ms"] = ms(fastestQt);
    state.counters[prefix + "ratio"] = ms(fastestEngine) / ms(fastestQt);
}

} // namespace korvane::bench
