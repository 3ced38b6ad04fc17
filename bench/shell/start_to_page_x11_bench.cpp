// The start as the user sees it, on a real X display: from the exec of the runtime to the first
// rectangle of its first page drawn into its main window (the X server's own DAMAGE report, seen
// from a connection of the benchmark's own), for the demo disc against a plain disc of a few
// labels, in the same run, each started the same number of times in turn. Neither shows a splash:
// the benchmark starts a copy of the demo disc without its splash picture, so that the two
// seconds the splash stands add to neither time and the ratio is that of the starts themselves.
// The target: the demo disc's first page within 1.2 x the plain disc's time. Also printed: how
// long each main window stood mapped with nothing but black in it, from its map to that first
// rectangle.
//
// The main window is the first window mapped on the screen at the first page's size (both discs'
// first pages are 600 x 420 pixels), or, under a window manager, the window of that size inside
// a frame the manager mapped (it reparents each window into a frame of its own; the frame's map
// is the window's). Its first page is the first rectangle drawn after the last look at the window
// that found it all black: a window first filled black and drawn later counts from the later
// drawing. Each start runs in folders of its own for the settings and the extracted files, on an
// Xvfb of the benchmark's own (unless KORVANE_BENCH_DISPLAY names a display). The load average is
// printed at the start and the end.
//
// Options: --rounds=N (8); the first start of each disc is not counted (it fills the font and
// other caches of the system). --window-manager: runs openbox on the display first, as a desktop
// has one.

#include "../support/BenchOptions.h"
#include "../support/Spread.h"
#include "../support/WindowManagerRun.h"
#include "../support/XDamageWatch.h"
#include "../support/XvfbDisplay.h"
#include "PageBenchProject.h"
#include "RuntimeDisc.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace korvane;

namespace {

constexpr double kTarget = 1.2;
constexpr int kTimeoutMs = 20000;
// The size of both discs' first page, by which their main window is told from a splash.
const QSize kPageSize(600, 420);

// A page of a few plain labels on a light colour, 600 x 420 pixels as the demo's first page.
std::vector<bench::ProjectFile> plainPage() {
    const auto record = [](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << bench::field(field);
        return quoted.join(u',');
    };
    QStringList lines{record({"Form", "Plain page", "16770760**qk**255", "0", "0", "6300", "9000",
                              "", "", "0", "", "0", "1", ""})};
    for (int i = 1; i <= 3; ++i)
        lines << record({"obj2", QString::number(i), QStringLiteral("A plain label %1").arg(i),
                         "450", QString::number(300 + i * 900), "450", "4500", "", "0", "",
                         "16770760", "1", "4210752**qk**0",
                         "14**qk**DejaVu Sans**qk**False**qk**0"});
    return {{"sys1 .esr", lines.join("\r\n").toLatin1() + "\r\n"}};
}

struct Start {
    double pageMs = -1;  // exec to the main window's first rectangle
    double blackMs = -1; // the main window's map to that rectangle
};

bool allBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFFu) != 0) return false;
    }
    return true;
}

// A copy of a disc folder with all its files but the splash picture, so that its main window
// opens at once; false when a copy failed.
bool copyWithoutSplash(const QString& disc, const QTemporaryDir& copy) {
    if (!copy.isValid()) return false;
    const QDir from(disc);
    const QDir to(copy.path());
    QDirIterator files(disc, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = from.relativeFilePath(source);
        if (relative.compare(QStringLiteral("Data/sphe.pic"), Qt::CaseInsensitive) == 0) continue;
        const QString target = to.filePath(relative);
        if (!to.mkpath(QFileInfo(relative).path()) || !QFile::copy(source, target) ||
            !QFile::setPermissions(target, QFile::permissions(source)))
            return false;
    }
    return true;
}

// The window of the page's size that a mapped top-level window is or holds, with what has been
// drawn into it since `since`: the window itself without a window manager, the managed window
// inside the manager's frame with one. A frame can have the page's size itself (a page without
// a border has no decoration), but what the page draws is drawn into the managed window, so the
// first window of the page's size with drawings of its own is the page's.
std::optional<uint32_t> pageWindowOf(const bench::XDamageWatch& watch, uint32_t topLevel,
                                     int64_t since,
                                     std::vector<bench::XDamageWatch::Damage>& drawn) {
    std::deque<std::pair<uint32_t, int>> windows{{topLevel, 0}};
    while (!windows.empty()) {
        const auto [window, depth] = windows.front();
        windows.pop_front();
        if (watch.size(window) == kPageSize) {
            drawn = watch.damagesSince(since, window);
            if (!drawn.empty()) return window;
        }
        // A frame holds the managed window a few levels down at most.
        if (depth < 3)
            for (const uint32_t child : watch.children(window))
                windows.emplace_back(child, depth + 1);
    }
    return std::nullopt;
}

// Starts the runtime of a disc folder and waits for its main window's first page.
Start timeStart(bench::XDamageWatch& watch, const QString& folder) {
    QTemporaryDir settings;
    QTemporaryDir runtime;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    watch.forget();
    const QByteArray program = QFile::encodeName(QDir(folder).filePath("korvane"));
    const char* argv[] = {program.constData(), nullptr};
    pid_t child = 0;
    const int64_t exec = bench::XDamageWatch::now();
    if (posix_spawn(&child, program.constData(), nullptr, nullptr, const_cast<char**>(argv),
                    environ) != 0)
        return {};
    Start start;
    // Per window: the time of the last rectangle drawn before a look that found it all black.
    std::map<uint32_t, int64_t> blackUntil;
    while (start.pageMs < 0 && bench::XDamageWatch::now() - exec < int64_t(kTimeoutMs) * 1000000) {
        QThread::msleep(2);
        for (const bench::XDamageWatch::TopLevel& shown : watch.topLevels()) {
            if (!shown.mapped) continue;
            std::vector<bench::XDamageWatch::Damage> drawn;
            const std::optional<uint32_t> window = pageWindowOf(watch, shown.window, exec, drawn);
            if (!window) continue;
            // The rectangles known before the image is taken are all in it.
            const int64_t lastBeforeLook = drawn.back().ns;
            if (allBlack(watch.image(*window, QRect(QPoint(), kPageSize)))) {
                blackUntil[*window] = lastBeforeLook;
                continue;
            }
            const auto black = blackUntil.find(*window);
            auto page = drawn.begin();
            if (black != blackUntil.end())
                page = std::find_if(drawn.begin(), drawn.end(),
                                    [&](const auto& damage) { return damage.ns > black->second; });
            if (page == drawn.end()) continue;
            start.pageMs = double(page->ns - exec) / 1e6;
            start.blackMs = double(page->ns - shown.ns) / 1e6;
            break;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The screen's windows are gone before the next start.
    QThread::msleep(200);
    return start;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = bench::intOption(argc, argv, "--rounds=", 8);
    bench::XvfbDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "No X display: Xvfb could not be started\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication app(argc, argv);
    const QString demo = QStringLiteral(KORVANE_DEMO_DISC);
    if (!QFile::exists(QDir(demo).filePath("korvane"))) {
        std::fprintf(stderr, "No demo disc in %s: build the target demo_disc\n", KORVANE_DEMO_DISC);
        return 1;
    }
    bench::WindowManagerRun manager;
    if (bench::textOption(argc, argv, "--window-manager") != nullptr) {
        if (!manager.start()) {
            std::fprintf(stderr, "openbox could not be started on the display\n");
            return 1;
        }
        std::printf("under openbox\n");
    }
    // The demo disc without its splash, as the plain disc has none.
    const QTemporaryDir demoCopy;
    if (!copyWithoutSplash(demo, demoCopy)) {
        std::fprintf(stderr, "The demo disc could not be copied\n");
        return 1;
    }
    bench::PageBenchProject plainProject(plainPage(), {});
    bench::RuntimeDisc plain;
    if (!plain.make(plainProject.folder(), QStringLiteral(KORVANE_RUNTIME))) {
        std::fprintf(stderr, "The plain disc could not be made\n");
        return 1;
    }
    bench::XDamageWatch watch;
    if (!watch.open()) {
        std::fprintf(stderr, "The X server lacks the DAMAGE or XTest extension\n");
        return 1;
    }
    watch.watchTopLevels();
    std::printf("load average at the start: %s\n", bench::loadAverage().c_str());
    std::vector<double> demoPage, plainPageMs, ratio, demoBlack, plainBlack;
    int failed = 0;
    for (int round = 0; round <= rounds; ++round) {
        const Start withDemo = timeStart(watch, demoCopy.path());
        const Start withPlain = timeStart(watch, plain.path());
        if (withDemo.pageMs < 0 || withPlain.pageMs < 0) {
            std::fprintf(stderr, "round %d: the first page of the %s never showed within %d ms\n",
                         round,
                         withDemo.pageMs < 0 && withPlain.pageMs < 0 ? "demo and the plain disc"
                         : withDemo.pageMs < 0                       ? "demo disc"
                                                                     : "plain disc",
                         kTimeoutMs);
            ++failed;
            continue;
        }
        if (round == 0) continue;
        std::printf("round %d: demo disc %.1f ms (black %.1f ms), plain disc %.1f ms (black %.1f "
                    "ms)\n",
                    round, withDemo.pageMs, withDemo.blackMs, withPlain.pageMs, withPlain.blackMs);
        std::fflush(stdout);
        demoPage.push_back(withDemo.pageMs);
        plainPageMs.push_back(withPlain.pageMs);
        ratio.push_back(withDemo.pageMs / withPlain.pageMs);
        demoBlack.push_back(withDemo.blackMs);
        plainBlack.push_back(withPlain.blackMs);
    }
    watch.close();
    if (demoPage.empty()) return 1;
    std::printf("exec to the first page's first rectangle, %zu rounds:\n", demoPage.size());
    bench::Spread::print("demo disc, ms", demoPage, 44, 1);
    bench::Spread::print("plain disc (reference), ms", plainPageMs, 44, 1);
    bench::Spread::print("demo over plain, x", ratio, 44, 2);
    bench::Spread::print("demo disc, mapped black, ms", demoBlack, 44, 1);
    bench::Spread::print("plain disc, mapped black, ms", plainBlack, 44, 1);
    const double medianRatio =
        bench::Spread::of(demoPage).median / bench::Spread::of(plainPageMs).median;
    std::printf("ratio of the medians %.2f; target <= %.1f x: %s\n", medianRatio, kTarget,
                medianRatio <= kTarget ? "met" : "missed");
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    return failed > 0 ? 1 : 0;
}
