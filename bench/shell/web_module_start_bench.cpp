// Start to first page painted, and the peak memory of that start, for a disc without web views,
// three ways in the same run: the runtime beside its web module; the same runtime without the
// module file, which shows that the module costs a start nothing while no page needs it (the
// runtime never opens it then, so this ratio is about 1 when all is well, and grows if the
// module or the engine were loaded at start); and, as the floor of any start on this display,
// a plain Qt program that shows one window of the page's size and colour, which shows what the
// runtime's own start costs above the least a Qt program pays. Each round starts all three as a
// user would, the runtime from a disc folder that holds the executable, "Korvane.dat" and "Data"
// (no splash picture), on an Xvfb of the benchmark's own (unless KORVANE_BENCH_DISPLAY names
// one). The page of 800x600 pixels has its own back colour and holds 200 labels and 50 images;
// the time runs from the start of the process until the screen shows that colour over most of
// the page, and the peak resident size is the process's own when it is ended at that moment.
// Targets: the median ratio with / without the module at most 1.2; the peak with the module at
// most 60 MB. The ratio to the plain window is reported, without a target.

#include "../support/Spread.h"
#include "../support/XvfbDisplay.h"
#include "PageBenchProject.h"
#include "RuntimeDisc.h"
#include "ScreenColourCount.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <functional>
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

// Starts the plain window of the page's colour, as the runtime of a disc is started.
pid_t startPlainWindow() {
    const QByteArray program = QByteArrayLiteral(KORVANE_PLAIN_WINDOW);
    const QByteArray colour = QByteArray::number(kBackRgb & 0xFFFFFF, 16);
    const char* argv[] = {program.constData(), colour.constData(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.constData(), nullptr, nullptr, const_cast<char**>(argv),
                    environ) != 0)
        return 0;
    return child;
}

Start startOnce(const std::function<pid_t()>& start) {
    Start result;
    QElapsedTimer timer;
    timer.start();
    const pid_t child = start();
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
        const auto with = [&withModule] { return withModule.start(); };
        const auto without = [&withoutModule] { return withoutModule.start(); };
        // One start of each first, so that all read their libraries from the cache.
        startOnce(with);
        startOnce(without);
        startOnce(startPlainWindow);
        enum { With, Without, Plain, Kinds };
        std::vector<double> ms[Kinds], peak[Kinds], ratio, overPlain;
        for (int round = 0; round < kRounds; ++round) {
            const Start starts[Kinds] = {startOnce(with), startOnce(without),
                                         startOnce(startPlainWindow)};
            if (starts[With].ms < 0 || starts[Without].ms < 0 || starts[Plain].ms < 0) {
                std::fprintf(stderr, "round %d: the first page never showed\n", round + 1);
                ++failed;
                continue;
            }
            for (int kind = 0; kind < Kinds; ++kind) {
                ms[kind].push_back(starts[kind].ms);
                peak[kind].push_back(starts[kind].peakMb);
            }
            ratio.push_back(starts[With].ms / starts[Without].ms);
            overPlain.push_back(starts[With].ms / starts[Plain].ms);
        }
        if (ratio.empty()) return 1;
        const auto line = [](const char* what, const std::vector<double>& values) {
            bench::Spread::print(what, values, 44);
        };
        std::printf("%zu rounds, 250 objects on the first page, no splash\n", ratio.size());
        line("painted, with the web module (ms)", ms[With]);
        line("painted, without it (ms)", ms[Without]);
        line("painted, plain Qt window (ms)", ms[Plain]);
        line("ratio with / without the module", ratio);
        line("ratio with the module / plain Qt window", overPlain);
        line("peak RSS, with the web module (MB)", peak[With]);
        line("peak RSS, without it (MB)", peak[Without]);
        line("peak RSS, plain Qt window (MB)", peak[Plain]);
        const double medianRatio = bench::Spread::of(ratio).median;
        const double medianPeak = bench::Spread::of(peak[With]).median;
        std::printf("target ratio with / without <= 1.2: %s; target peak <= 60 MB: %s\n",
                    medianRatio <= 1.2 ? "met" : "missed", medianPeak <= 60 ? "met" : "missed");
    }
    display.stop();
    return failed > 0 ? 1 : 0;
}
