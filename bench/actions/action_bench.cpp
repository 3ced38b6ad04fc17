// Time per action of a typical "ver" with an arithmetic operator and a condition, and per lookup
// of an object in a 10,000-entry object directory; each beside a reference that only copies and
// cuts the same text, so the ratio shows what the interpreter adds.

#include "actions/ActionInterpreter.h"
#include "runtime/PageWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

const QString kAction = QStringLiteral("ver***Sepa***score***Sepa***=+#newvalue#2.5***IF***IFVAR***"
                                       "Sepa***level***Sepa***<***Sepa***10");

void fillVariables(PageWindow& window) {
    for (int i = 0; i < 20; ++i)
        window.List1.AddItem(QStringLiteral("var%1#ver#%1").arg(i));
    window.List1.AddItem(QStringLiteral("level#ver#3"));
    window.List1.AddItem(QStringLiteral("score#ver#0"));
}

void fillDirectory(PageWindow& window) {
    for (int i = 0; i < 10000; ++i)
        window.namelist.AddItem(QStringLiteral("%1#lbl#%2#Object%2").arg(i % 50 + 2).arg(i));
    window.page.setText(QStringLiteral("1"));
    window.namelist.setItem(9999, QStringLiteral("1#lbl#9999#Wanted"));
}

void BM_ReferenceCutAction(benchmark::State& state) {
    for (auto _ : state) {
        QString text = kAction;
        benchmark::DoNotOptimize(text.split(QStringLiteral("***Sepa***")));
    }
}
BENCHMARK(BM_ReferenceCutAction);

void BM_VerWithCondition(benchmark::State& state) {
    PageWindow window;
    fillVariables(window);
    ActionInterpreter actions(window);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            QString text = kAction;
            actions.ExecuteTag(text);
        }
    }
    // Seconds per action.
    state.counters["per_action"] =
        benchmark::Counter(double(state.iterations()) * 100000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VerWithCondition)->Unit(benchmark::kMillisecond);

void BM_ReferenceScanDirectory(benchmark::State& state) {
    PageWindow window;
    fillDirectory(window);
    for (auto _ : state) {
        int found = 0;
        for (const QString& entry : window.namelist.items())
            found += entry.endsWith(QStringLiteral("#Wanted")) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReferenceScanDirectory)->Unit(benchmark::kMicrosecond);

void BM_LookupInLargeDirectory(benchmark::State& state) {
    PageWindow window;
    fillDirectory(window);
    ActionInterpreter actions(window);
    for (auto _ : state)
        benchmark::DoNotOptimize(actions.FindPageObject(u"lbl", u"Wanted"));
}
BENCHMARK(BM_LookupInLargeDirectory)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
