#include "controls/buttons/CandyButton.h"
#include "controls/buttons/PushButton.h"

#include "toolkit/PropertyBag.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace korvane {
namespace {

// The reference: one plain fill of a 120 x 32 image, the least a face can cost.
void BM_ReferenceFill(benchmark::State& state) {
    QImage image(120, 32, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(0xFFE0E0E0u);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ReferenceFill);

// One 120 x 32 push button face of a style, with its caption.
void BM_PushButtonFace(benchmark::State& state) {
    QWidget host;
    host.resize(300, 100);
    auto* button = new PushButton(&host);
    PropertyBag bag;
    button->readProperties(bag, false);
    button->Move(0, 0, 120 * 15, 32 * 15);
    button->setButtonStyle(int32_t(state.range(0)));
    button->setCaption(QStringLiteral("&Continue"));
    for (auto _ : state) {
        button->setBackColor(button->BackColor());
        benchmark::DoNotOptimize(button->face().bits());
    }
}
BENCHMARK(BM_PushButtonFace)->DenseRange(0, 11);

// One 120 x 32 candy button face of a style, with its caption.
void BM_CandyButtonFace(benchmark::State& state) {
    QWidget host;
    host.resize(300, 100);
    auto* button = new CandyButton(&host);
    PropertyBag bag;
    button->readProperties(bag, false);
    button->Move(0, 0, 120 * 15, 32 * 15);
    button->setStyle(int32_t(state.range(0)));
    button->setCaption(QStringLiteral("&Continue"));
    for (auto _ : state) {
        button->setForeColor(0);
        benchmark::DoNotOptimize(button->face().bits());
    }
}
BENCHMARK(BM_CandyButtonFace)->DenseRange(0, 7);

} // namespace
} // namespace korvane

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
