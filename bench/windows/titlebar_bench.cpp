// Speed of one repaint of a drawn title bar 1280 pixels wide and 33 high (the bar of a full-width
// presentation), for the gradient styles with the most work per row, against a plain fill of an
// image of the same size in the same run. The aim is under 1 ms a repaint.

#include "windows/TitleBarButtons.h"
#include "windows/TitleBarPainter.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace korvane {
namespace {

const QSize kBar(1280, 33);

void BM_FillReference(benchmark::State& state) {
    QImage image(kBar, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(0x263050);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FillReference);

void BM_TitleBarRepaint(benchmark::State& state) {
    TitleBarLook look;
    look.Style = int16_t(state.range(0));
    look.ShowMaximized = true;
    look.DashBack = true;
    look.CaptionBorder = true;
    look.Caption = QStringLiteral("Korvane presentation");
    const TitleBarButtons buttons = TitleBarButtons::layout(look, kBar);
    for (auto _ : state) {
        QImage image = TitleBarPainter::paint(look, kBar, buttons);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_TitleBarRepaint)
    ->Arg(0)
    ->Arg(8)
    ->Arg(12)
    ->Arg(13)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvane
