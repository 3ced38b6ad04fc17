// The live-text work of an idle page of 10,000 labels without placeholders, as a share of one
// core: one second of the timer's ticks at the interval it keeps on such a page (target under
// 1 %), against the same page with one live label, ticking when the label asks to. The second
// goes by on a clock of the benchmark's own, so that it takes only the ticks' own time.

#include "shell/LiveTextLabels.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

using namespace korvane;

namespace {

QString noRegistry(const QString&) {
    return {};
}

void idleSecond(benchmark::State& state, bool oneLive) {
    QWidget page;
    ControlArray<Label> labels(new Label(&page));
    for (int i = 1; i <= 10000; ++i) {
        labels.load(i);
        labels(i)->setCaption(i == 5000 && oneLive ? "##showtime##" : "plain");
    }
    int64_t elapsed = 0;
    LiveTextLabels live(SecondClock([&] { return QDateTime::currentDateTime().addMSecs(elapsed); },
                                    [&] { return elapsed; }));
    double busy = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int64_t end = elapsed + 1000;
        while (elapsed < end) {
            const bool any = live.tick(labels, noRegistry, 0);
            elapsed += any ? live.dueIn() : LiveTextLabels::kIdleInterval;
        }
        busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["core_percent"] = busy / double(state.iterations()) * 100;
}

void BM_IdleSecondWithoutPlaceholders(benchmark::State& state) {
    idleSecond(state, false);
}
BENCHMARK(BM_IdleSecondWithoutPlaceholders)->Unit(benchmark::kMillisecond);

void BM_IdleSecondWithOneLiveLabel(benchmark::State& state) {
    idleSecond(state, true);
}
BENCHMARK(BM_IdleSecondWithOneLiveLabel)->Unit(benchmark::kMillisecond);

} // namespace
