// Processor time of the runtime while it shows a page and nobody touches it, as a share of one
// core: a page with a live clock label ("##showtime##"), an animated GIF (25 frames of 160x160
// pixels at 40 ms) and a scrolling text (a step every 30 ms), against the same program on a page
// of plain labels (the reference), in the same run. Each round starts the runtime from a disc
// folder made by the benchmark, as a user does, on an Xvfb of the benchmark's own (unless
// KORVANE_BENCH_DISPLAY names a display), waits until the page shows and a little more, and reads
// the process's CPU clock over the measured seconds; the X server's share over the same seconds
// is given too. Target: the live page at most 1 % of a core.
//
// Options: --rounds=N (5), --seconds=S (10); --page=clock, --page=gif or --page=scroll measures a
// live page with that one element only; --disc=<folder> writes the live page's disc folder there
// and ends, for a look with a profiler; --reference-runtime=<executable> measures the live page
// with that runtime too (an earlier build, for example) in each round, in turn with this one, and
// prints the ratio of the two, which a busy machine changes less than either share.

#include "../../tests/controls/pictures/GifMaker.h"
#include "../support/BenchOptions.h"
#include "../support/Spread.h"
#include "../support/XvfbDisplay.h"
#include "PageBenchProject.h"
#include "RuntimeDisc.h"
#include "ScreenColourCount.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <csignal>
#include <sys/wait.h>

using namespace korvane;

namespace {

const QString kBack = QStringLiteral("16770760"); // 0xFFE6C8: light blue
const QRgb kBackRgb = qRgb(200, 230, 255);
// Screen pixels of the back colour that mean the page is there: about half of its 213,000.
const int kShown = 100000;
constexpr int kSettleMs = 1500;
constexpr double kTargetPercent = 1.0;

QString record(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << bench::field(field);
    return quoted.join(u',');
}

QString formRecord() {
    return record({"Form", "Idle page", kBack + "**qk**255", "0", "0", "6000", "8000", "", "", "0",
                   "", "0", "1", ""});
}

// A label of the page: a caption in 14-point type on the page's colour.
QString labelRecord(int index, const QString& caption, int top) {
    return record({"obj2", QString::number(index), caption, "450", QString::number(top), "450",
                   "4500", "", "0", "", kBack, "1", "4210752**qk**0",
                   "14**qk**DejaVu Sans**qk**False**qk**0"});
}

// 25 frames of a bar that walks across 160x160 pixels, 40 ms each, round and round.
QByteArray walkingBarGif() {
    constexpr int side = 160;
    constexpr int frameCount = 25;
    constexpr int bar = side / frameCount + 1;
    std::vector<test::GifFrameSpec> frames;
    for (int frame = 0; frame < frameCount; ++frame) {
        test::GifFrameSpec spec;
        spec.rect = QRect(0, 0, side, side);
        spec.indices.resize(side * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                spec.indices[size_t(y * side + x)] = x / bar == frame ? 1 : 3;
        spec.disposal = 1;
        spec.delayHundredths = 4;
        frames.push_back(std::move(spec));
    }
    return test::makeGif(side, side, frames, 0);
}

// The first page's file: the page's record, then its objects' records.
bench::ProjectFile firstPage(const QStringList& objects) {
    return {"sys1 .esr", (QStringList(formRecord()) + objects).join("\r\n").toLatin1() + "\r\n"};
}

// The live page, or with `only` one of its elements ("clock", "gif", "scroll") alone.
std::vector<bench::ProjectFile> livePage(const QString& only = {}) {
    QStringList objects;
    if (only.isEmpty() || only == "clock") objects << labelRecord(1, "##showtime##", 300);
    if (only.isEmpty() || only == "gif")
        objects << record({"gif", "1", "", "450", "1200", "2400", "2400", "16777215", "", "", "",
                           "True", "", ""});
    if (only.isEmpty() || only == "scroll")
        objects << record({"Scroll1", "1",
                           "The news of the day goes by, step by step, from right to left", "450",
                           "3900", "360", "6000", "", "30", "", "16576744", "False**qk**False",
                           "4210752**qk**1", "11**qk**DejaVu Sans**qk**0"});
    return {firstPage(objects), {"1P1.gif", walkingBarGif()}};
}

std::vector<bench::ProjectFile> plainPage() {
    return {firstPage({
        labelRecord(1, "12:00:00 PM", 300),
        labelRecord(2, "A plain label", 1200),
        labelRecord(3, "Another plain label", 2700),
    })};
}

// A process's CPU time in seconds, or a negative number when it cannot be read.
double cpuSeconds(pid_t process) {
    clockid_t clock = 0;
    timespec t{};
    if (process <= 0 || clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return -1;
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Share {
    double runtime = -1; // percent of a core
    double server = -1;
};

bool waitForScreen(bool shown, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if ((bench::screenColourCount(kBackRgb) > kShown) == shown) return true;
        QThread::msleep(100);
    }
    return false;
}

// Starts the disc's runtime, waits until its page shows and settles, and measures.
Share idleShare(const bench::RuntimeDisc& disc, pid_t server, int seconds) {
    Share share;
    const pid_t child = disc.start();
    if (child == 0) return share;
    if (waitForScreen(true, 20000)) {
        QThread::msleep(kSettleMs);
        const double wall0 = wallSeconds();
        const double runtime0 = cpuSeconds(child);
        const double server0 = cpuSeconds(server);
        QThread::msleep(unsigned(seconds) * 1000);
        const double runtime1 = cpuSeconds(child);
        const double server1 = cpuSeconds(server);
        const double wall = wallSeconds() - wall0;
        if (runtime0 >= 0 && runtime1 >= 0) share.runtime = (runtime1 - runtime0) / wall * 100;
        if (server0 >= 0 && server1 >= 0) share.server = (server1 - server0) / wall * 100;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The screen goes back to the server's own background before the next start.
    waitForScreen(false, 2000);
    return share;
}

void line(const char* what, const std::vector<double>& values) {
    if (!values.empty()) bench::Spread::print(what, values, 44, 3);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = bench::intOption(argc, argv, "--rounds=", 5);
    const int seconds = bench::intOption(argc, argv, "--seconds=", 10);
    const QString runtime = QStringLiteral(KORVANE_RUNTIME);
    const char* onlyOption = bench::textOption(argc, argv, "--page=");
    const QString only = onlyOption != nullptr ? QString::fromLatin1(onlyOption) : QString();
    if (!only.isEmpty() && only != "clock" && only != "gif" && only != "scroll") {
        std::fprintf(stderr, "--page= takes clock, gif or scroll\n");
        return 1;
    }
    if (const char* folder = bench::textOption(argc, argv, "--disc=")) {
        QCoreApplication app(argc, argv);
        bench::PageBenchProject live(livePage(only), {});
        bench::RuntimeDisc disc;
        if (!disc.make(live.folder(), runtime)) return 1;
        const QString target = QString::fromLocal8Bit(folder);
        QDir(target).removeRecursively();
        if (!QDir().rename(disc.path(), target)) {
            std::fprintf(stderr, "The disc could not be moved to %s\n", folder);
            return 1;
        }
        std::printf("Disc of the live page in %s; start ./korvane there\n", folder);
        return 0;
    }
    bench::XvfbDisplay display;
    if (!display.startForQt()) return 1;
    int failed = 0;
    {
        QApplication app(argc, argv);
        bench::PageBenchProject liveProject(livePage(only), {});
        bench::PageBenchProject plainProject(plainPage(), {});
        bench::RuntimeDisc live;
        bench::RuntimeDisc plain;
        bench::RuntimeDisc liveReference;
        const char* referenceOption = bench::textOption(argc, argv, "--reference-runtime=");
        const QString reference =
            referenceOption != nullptr ? QString::fromLocal8Bit(referenceOption) : QString();
        if (!live.make(liveProject.folder(), runtime) ||
            !plain.make(plainProject.folder(), runtime) ||
            (!reference.isEmpty() && !liveReference.make(liveProject.folder(), reference))) {
            std::fprintf(stderr, "The disc folders could not be made\n");
            return 1;
        }
        std::vector<double> liveShare, plainShare, target, over, liveServer, plainServer;
        std::vector<double> referenceShare, toReference;
        for (int round = 0; round < rounds; ++round) {
            const Share withLife = idleShare(live, display.serverPid(), seconds);
            const Share floor = idleShare(plain, display.serverPid(), seconds);
            const Share earlier = reference.isEmpty()
                                      ? Share()
                                      : idleShare(liveReference, display.serverPid(), seconds);
            if (withLife.runtime < 0 || floor.runtime < 0 ||
                (!reference.isEmpty() && earlier.runtime <= 0)) {
                std::fprintf(stderr, "round %d: a page never showed\n", round + 1);
                ++failed;
                continue;
            }
            std::printf("round %d: live page %.3f %%, plain labels %.3f %% of a core", round + 1,
                        withLife.runtime, floor.runtime);
            if (!reference.isEmpty()) {
                std::printf(", reference runtime %.3f %%", earlier.runtime);
                referenceShare.push_back(earlier.runtime);
                toReference.push_back(withLife.runtime / earlier.runtime);
            }
            std::printf(", load %s\n", bench::loadAverage().c_str());
            std::fflush(stdout);
            liveShare.push_back(withLife.runtime);
            plainShare.push_back(floor.runtime);
            target.push_back(withLife.runtime / kTargetPercent);
            over.push_back(withLife.runtime - floor.runtime);
            if (withLife.server >= 0 && floor.server >= 0) {
                liveServer.push_back(withLife.server);
                plainServer.push_back(floor.server);
            }
        }
        if (liveShare.empty()) return 1;
        std::printf("%zu rounds of %d s, each from %d ms after the page showed\n", liveShare.size(),
                    seconds, kSettleMs);
        line("core_percent, live page", liveShare);
        line("core_percent, plain labels (floor)", plainShare);
        line("ratio of the live page to the 1 % target", target);
        line("live page over the floor (percent points)", over);
        line("X server core_percent, live page", liveServer);
        line("X server core_percent, plain labels", plainServer);
        line("core_percent, live page, reference runtime", referenceShare);
        line("live page, this runtime over the reference", toReference);
        std::printf("target <= 1 %% of a core: %s\n",
                    bench::Spread::of(liveShare).median <= kTargetPercent ? "met" : "missed");
    }
    display.stop();
    return failed > 0 ? 1 : 0;
}
