// Time from the main window's load to page 1 built, and from writing the page number to the next
// page built, on generated pages of 200 labels and 50 images each.

#include "PageBenchProject.h"
#include "shell/MainWindow.h"

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

bench::PageBenchProject& project() {
    static bench::PageBenchProject p(
        {{QStringLiteral("16777215"), QStringLiteral("jump***Sepa***2")},
         {QStringLiteral("16777215"), QStringLiteral("jump***Sepa***2")}});
    return p;
}

void BM_LoadToFirstPage(benchmark::State& state) {
    project();
    for (auto _ : state) {
        MainWindow window;
        window.Load();
        benchmark::DoNotOptimize(window.labels.count());
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadToFirstPage)->Unit(benchmark::kMillisecond);

void BM_NextPage(benchmark::State& state) {
    project();
    MainWindow window;
    window.Load();
    int page = 1;
    for (auto _ : state) {
        page = page == 1 ? 2 : 1;
        window.pageNumber.setText(QString::number(page));
        benchmark::DoNotOptimize(window.pictures.count());
    }
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond);

} // namespace
