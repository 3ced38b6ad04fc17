// Tiling a 1x1 background picture over a 1280x800 page: the pattern fill the page background
// uses, against one drawing per tile as a reference in the same run. The target for the fill is
// under 10 ms.

#include "graphics/Picture.h"
#include "toolkit/Form.h"
#include "toolkit/Twips.h"

#include <QImage>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

Picture onePixel() {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    return Picture::fromBitmap(image);
}

void BM_TileOnePixelPatternFill(benchmark::State& state) {
    Form form;
    form.resize(1280, 800);
    const Picture picture = onePixel();
    for (auto _ : state)
        benchmark::DoNotOptimize(form.tilePicture(picture));
}
BENCHMARK(BM_TileOnePixelPatternFill)->Unit(benchmark::kMillisecond);

void BM_TileOnePixelOneDrawingPerTile(benchmark::State& state) {
    Form form;
    form.resize(1280, 800);
    const Picture picture = onePixel();
    for (auto _ : state)
        for (int x = 0; x < 1280; ++x)
            for (int y = 0; y < 800; ++y)
                form.PaintPicture(picture, float(Twips::fromPixels(x)),
                                  float(Twips::fromPixels(y)));
}
BENCHMARK(BM_TileOnePixelOneDrawingPerTile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
