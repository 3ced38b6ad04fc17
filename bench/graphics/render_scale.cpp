// The engine's own bilinear resampling against Qt's smooth scaling, 1920 x 1080 to 1280 x 720:
// the resampling step alone against QImage::scaled, and the whole own drawing pipeline
// (resample, then blend over a device context) against scaling and drawing with Qt.

#include "render_bench_compare.h"

#include "graphics/DeviceContext.h"
#include "graphics/PixelBlock.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace korvane;

void resampleOnly(benchmark::State& state) {
    // Declared first so that it is destroyed last: its destructor resets the imaging profile,
    // which has to hold through every timed pass.
    bench::OwnCodeProfile profile;
    RasterImage image;
    bench::fillTestPicture(image);
    image.setHighQualityInterpolation(true);
    // Flipped once before timing starts, so Qt's passes do not pay for reversing the bottom-up
    // rows.
    const QImage qtImage = bench::uprightCopy(image);
    bench::compare(
        state,
        [&] {
            PixelBlock out, in;
            // Both axes shrink by 1.5 (1920 / 1280 and 1080 / 720), so ignoring the aspect ratio
            // on Qt's side distorts nothing.
            RenderRequest request{.target = {0, 0, 1280, 720}, .source = {0, 0, 1920, 1080}};
            image.stretchPixels(out, in, nullptr, request);
            benchmark::DoNotOptimize(out.bits());
        },
        [&] {
            QImage scaled =
                qtImage.scaled(1280, 720, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(scaled.constBits());
        });
}

void wholePipeline(benchmark::State& state) {
    bench::OwnCodeProfile profile;
    RasterImage image;
    bench::fillTestPicture(image);
    image.setHighQualityInterpolation(true);
    image.setSystemBlendEnabled(false);
    const QImage qtImage = bench::uprightCopy(image);
    // Neither canvas is cleared between passes: the picture's alpha runs from 128 to 255, so each
    // pass blends over what the last one left.
    QImage engineCanvas = bench::whiteCanvas(1280, 720);
    QImage qtCanvas = bench::whiteCanvas(1280, 720);
    // Built once, outside the timing, whereas Qt's side opens and ends its painter within each
    // timed pass.
    DeviceContext dc(engineCanvas);
    bench::compare(
        state,
        [&] {
            image.render(&dc, {.target = {0, 0, 1280, 720}});
        },
        [&] {
            QPainter painter(&qtCanvas);
            painter.drawImage(
                0, 0, qtImage.scaled(1280, 720, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        });
}

} // namespace

BENCHMARK(resampleOnly)
    ->Name("render_scale/bilinear_1920x1080_to_1280x720")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholePipeline)
    ->Name("render_scale/own_pipeline_onto_context")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
