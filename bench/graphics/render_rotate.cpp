// Turned drawing by 30 degrees of a 1920 x 1080 picture at its own size: the engine's own path
// (sampling into a square image, then drawing it) against QPainter with smooth transforms, and
// the bridge path (which is QPainter itself) for reference.

#include "render_bench_compare.h"

#include "graphics/DeviceContext.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace korvane;

void turned(benchmark::State& state, bool ownCode) {
    std::unique_ptr<bench::OwnCodeProfile> profile;
    if (ownCode) profile = std::make_unique<bench::OwnCodeProfile>();
    RasterImage image;
    bench::fillTestPicture(image);
    image.setHighQualityInterpolation(true);
    const QImage qtImage = bench::uprightCopy(image);
    QImage engineCanvas = bench::whiteCanvas(2300, 2300);
    QImage qtCanvas = bench::whiteCanvas(2300, 2300);
    DeviceContext dc(engineCanvas);
    bench::compare(
        state,
        [&] {
            image.render(&dc, {.target = {1150, 1150}, .angle = 30, .centreOnTarget = true});
            dc.endPainting();
        },
        [&] {
            QPainter painter(&qtCanvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(1150, 1150);
            painter.rotate(30);
            painter.drawImage(QPointF(-960, -540), qtImage);
        });
}

} // namespace

BENCHMARK_CAPTURE(turned, own_path, true)
    ->Name("render_rotate/own_path_30deg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(turned, bridge, false)
    ->Name("render_rotate/bridge_30deg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
