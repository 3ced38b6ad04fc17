// Start to first page painted, and the peak memory of that start, for a disc without web views:
// the runtime beside its web module against the same runtime without it (a runtime without web
// support), in the same run. Each round starts both as a user would, from a disc folder that
// holds the executable, "Korvane.dat" and "Data" (no splash picture), on an Xvfb of the
// benchmark's own (unless KORVANE_BENCH_DISPLAY names one). The page of 800x600 pixels has its own
// back colour and holds 200 labels and 50 images; the time runs from the start of the process
// until the screen shows that colour over most of the page, and the peak resident size is the
// process's own when it is ended at that moment.
// Targets: the time's median ratio at most 1.2; the peak with the module at most 60 MB.

#include "../support/Spread.h"
#include "../support/XvfbDisplay.h"
#include "PageBenchProject.h"
#include "RuntimeDisc.h"
#include "ScreenColourCount.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <vector>

#include <sys/resource.h>

using namespace korvane;

namespace {

const QString kBack = QStringLiteral("12648384"); // 0xC0FFC0: light green
const QRgb kBackRgb = qRgb(192, 255, 192);
// Screen pixels of the back colour that mean the page is there: most of its 480,000.
const int kPainted = 240000;
constexpr int kRounds = 7;

struct Start {
    double ms = -1;
    double peakMb = -1;
};

bool pagePainted() {
    return bench::screenColourCount(kBackRgb) > kPainted;
}

Start startOnce(const bench::RuntimeDisc& disc) {
    Start result;
    QElapsedTimer timer;
    timer.start();
    const pid_t child = disc.start();
    if (child == 0) return result;
    while (timer.elapsed() < 10000) {
        if (pagePainted()) {
            result.ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::usleep(500);
    }
    kill(child, SIGKILL);
    int status = 0;
    struct rusage usage = {};
    wait4(child, &status, 0, &usage);
    if (result.ms >= 0) result.peakMb = double(usage.ru_maxrss) / 1024.0;
    // The screen goes back to the server's own background before the next start.
    for (int wait = 0; wait < 200 && pagePainted(); ++wait)
        QThread::msleep(5);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    bench::XvfbDisplay display;
    if (!display.startForQt()) return 1;
    int failed = 0;
    {
        QApplication app(argc, argv);
        bench::PageBenchProject project({{kBack, QString()}});
        bench::RuntimeDisc withModule;
        bench::RuntimeDisc withoutModule;
        const QString runtime = QStringLiteral(KORVANE_RUNTIME);
        if (!withModule.make(project.folder(), runtime, {QStringLiteral(KORVANE_WEB_MODULE)}) ||
            !withoutModule.make(project.folder(), runtime)) {
            std::fprintf(stderr, "The disc folders could not be made\n");
            return 1;
        }
        // One start of each first, so that both read their libraries from the cache.
        startOnce(withModule);
        startOnce(withoutModule);
        std::vector<double> ms[2], peak[2], ratio;
        for (int round = 0; round < kRounds; ++round) {
            const Start with = startOnce(withModule);
            const Start without = startOnce(withoutModule);
            if (with.ms < 0 || without.ms < 0) {
                std::fprintf(stderr, "round %d: the first page never showed\n", round + 1);
                ++failed;
                continue;
            }
            ms[0].push_back(with.ms);
            ms[1].push_back(without.ms);
            peak[0].push_back(with.peakMb);
            peak[1].push_back(without.peakMb);
            ratio.push_back(with.ms / without.ms);
        }
        if (ratio.empty()) return 1;
        const auto line = [](const char* what, const std::vector<double>& values) {
            bench::Spread::print(what, values);
        };
        std::printf("%zu rounds, 250 objects on the first page, no splash\n", ratio.size());
        line("painted, with the web module (ms)", ms[0]);
        line("painted, without it (ms)", ms[1]);
        line("ratio with / without", ratio);
        line("peak RSS, with the web module (MB)", peak[0]);
        line("peak RSS, without it (MB)", peak[1]);
        const double medianRatio = bench::Spread::of(ratio).median;
        const double medianPeak = bench::Spread::of(peak[0]).median;
        std::printf("target ratio <= 1.2: %s; target peak <= 60 MB: %s\n",
                    medianRatio <= 1.2 ? "met" : "missed", medianPeak <= 60 ? "met" : "missed");
    }
    display.stop();
    return failed > 0 ? 1 : 0;
}
