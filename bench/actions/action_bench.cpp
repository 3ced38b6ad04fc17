// Time per action of a typical "ver" with an arithmetic operator and a condition, and per lookup
// of an object in a 10,000-entry object directory; each beside a reference that only copies and
// cuts the same text, so the ratio shows what the interpreter adds.

#include "actions/ActionInterpreter.h"
#include "runtime/ActionHost.h"
#include "runtime/PageSurface.h"

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

// The main window without a shell: the actions of the benchmark need none of its windows.
class BareHost : public ActionHost {
  public:
    PageSurface& surface() override { return window; }
    void showAboutWindow() override {}
    bool backdropWindowInUse() const override { return false; }
    void hideBackdropWindow() override {}
    void showExitWindow() override {}
    void endProgram() override {}

    PageSurface window;
};

const QString kAction = QStringLiteral("ver***Sepa***score***Sepa***=+#newvalue#2.5***IF***IFVAR***"
                                       "Sepa***level***Sepa***<***Sepa***10");

void fillVariables(PageSurface& window) {
    for (int i = 0; i < 20; ++i)
        window.variableList.AddItem(QStringLiteral("var%1#ver#%1").arg(i));
    window.variableList.AddItem(QStringLiteral("level#ver#3"));
    window.variableList.AddItem(QStringLiteral("score#ver#0"));
}

void fillDirectory(PageSurface& window) {
    for (int i = 0; i < 10000; ++i)
        window.objectDirectory.AddItem(QStringLiteral("%1#lbl#%2#Object%2").arg(i % 50 + 2).arg(i));
    window.pageNumber.setText(QStringLiteral("1"));
    window.objectDirectory.setItem(9999, QStringLiteral("1#lbl#9999#Wanted"));
}

void BM_ReferenceCutAction(benchmark::State& state) {
    for (auto _ : state) {
        QString text = kAction;
        benchmark::DoNotOptimize(text.split(QStringLiteral("***Sepa***")));
    }
}
BENCHMARK(BM_ReferenceCutAction);

void BM_VerWithCondition(benchmark::State& state) {
    BareHost host;
    fillVariables(host.window);
    ActionInterpreter actions(host);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            QString text = kAction;
            actions.runAction(text);
        }
    }
    // Seconds per action.
    state.counters["per_action"] =
        benchmark::Counter(double(state.iterations()) * 100000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VerWithCondition)->Unit(benchmark::kMillisecond);

void BM_ReferenceScanDirectory(benchmark::State& state) {
    PageSurface window;
    fillDirectory(window);
    for (auto _ : state) {
        int found = 0;
        for (const QString& entry : window.objectDirectory.items())
            found += entry.endsWith(QStringLiteral("#Wanted")) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReferenceScanDirectory)->Unit(benchmark::kMicrosecond);

void BM_LookupInLargeDirectory(benchmark::State& state) {
    BareHost host;
    fillDirectory(host.window);
    ActionInterpreter actions(host);
    for (auto _ : state)
        benchmark::DoNotOptimize(actions.findPageObject(u"lbl", u"Wanted"));
}
BENCHMARK(BM_LookupInLargeDirectory)->Unit(benchmark::kMicrosecond);

} // namespace
