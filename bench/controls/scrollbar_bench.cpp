// One full repaint of a 17 x 300 pixel vertical scroll bar (track, two arrow buttons and the
// thumb in the gradient look, as the lists show it; target under 0.3 ms), next to a reference in
// the same run: Qt's painter filling the same four areas with linear gradients and frames. Also a
// thumb drag step and an arrow repeat step, which move the thumb without drawing it.

#include "controls/scrollbar/ScrollBar.h"
#include "toolkit/PropertyBag.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

// 17 x 300 pixels.
constexpr float kWidth = 17 * 15;
constexpr float kHeight = 300 * 15;

std::unique_ptr<ScrollBar> listBar() {
    PropertyBag bag;
    bag.WriteProperty("Orientation", 1, 0);
    bag.WriteProperty("MaxValue", 1000, 10);
    auto bar = std::make_unique<ScrollBar>();
    bar->readProperties(bag);
    bar->Move(0, 0, kWidth, kHeight);
    return bar;
}

void BM_FullRepaint(benchmark::State& state) {
    const auto bar = listBar();
    for (auto _ : state) {
        bar->layOut();
        benchmark::DoNotOptimize(bar->thumb().face().constBits());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// The same areas painted by Qt: the track and three 17 x 21 faces, each a gradient and a frame.
void BM_QtPainterReference(benchmark::State& state) {
    QImage track(17, 300, QImage::Format_ARGB32_Premultiplied);
    QImage faces[3] = {QImage(17, 21, QImage::Format_ARGB32_Premultiplied),
                       QImage(17, 21, QImage::Format_ARGB32_Premultiplied),
                       QImage(17, 21, QImage::Format_ARGB32_Premultiplied)};
    const auto paint = [](QImage& image, QColor from, QColor to) {
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, image.width(), 0);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillRect(image.rect(), gradient);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    };
    for (auto _ : state) {
        paint(track, QColor(0xC0, 0xC0, 0xC0), QColor(0xEA, 0xEA, 0xEA));
        for (QImage& face : faces)
            paint(face, QColor(0xD4, 0xD4, 0xD4), QColor(0x80, 0x80, 0x80));
        benchmark::DoNotOptimize(track.constBits());
    }
}
BENCHMARK(BM_QtPainterReference)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state) {
    const auto bar = listBar();
    bar->onThumbPressed(5, 0);
    float y = 15;
    for (auto _ : state) {
        // Back and forth along the travel, a new position every step.
        bar->onThumbMoved(5, y, true);
        y = -y;
        benchmark::DoNotOptimize(bar->Value());
    }
    bar->onThumbReleased(false);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_RepeatStep(benchmark::State& state) {
    const auto bar = listBar();
    bar->onArrowPressed(ScrollBar::ArrowDown);
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == 900) {
            ticks = 0;
            bar->setValue(0);
        }
        bar->repeatTimer(ScrollBar::ArrowDown).fire();
        benchmark::DoNotOptimize(bar->Value());
    }
    bar->onArrowReleased(ScrollBar::ArrowDown, false);
}
BENCHMARK(BM_RepeatStep)->Unit(benchmark::kMicrosecond);

} // namespace
