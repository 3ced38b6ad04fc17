// A folder of many small pictures must leave the event loop free: the gallery lists and sorts the
// names on the loop but makes every thumbnail on worker threads, and a slide show lists the
// folder again at each advance but decodes only the picture it shows. Each benchmark runs the
// event loop with a zero-interval ticker and reports the longest gap between two ticks (the
// longest time the loop was blocked) while the control works on the folder.

#include "controls/presentation/SlideShow.h"
#include "controls/presentation/ThumbnailGallery.h"
#include "windows/SlideShowWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace korvane {
namespace {

// KORVANE_BENCH_FILES sets how many pictures the large folder holds (10,000 by default).
int fileCount() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("KORVANE_BENCH_FILES", &ok);
    return ok && wanted > 0 ? wanted : 10000;
}

// Pictures of 64 x 48 pixels in a colour of their own, written as JPEG files on all cores.
QString writeFolder(const QString& path, int count) {
    QDir().mkpath(path);
    QThreadPool pool;
    for (int i = 0; i < count; ++i) {
        pool.start([path, i] {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 7) % 360, 160, 200));
            image.save(
                QDir(path).filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0'))),
                "JPEG", 80);
        });
    }
    pool.waitForDone();
    // The folder was last changed long ago, as a folder of pictures on a disc.
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    return path;
}

struct Folders {
    QTemporaryDir root;
    QString large;
    QString small;
};

const Folders& folders() {
    static const std::unique_ptr<Folders> made = [] {
        auto f = std::make_unique<Folders>();
        f->large = writeFolder(f->root.filePath(QStringLiteral("large")), fileCount());
        f->small = writeFolder(f->root.filePath(QStringLiteral("small")), 6);
        return f;
    }();
    return *made;
}

// The processor time the calling thread has used, in nanoseconds.
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Ticks on every pass of the event loop and keeps the longest gap between two ticks, in wall
// time and in the processor time the loop's thread spent in it (the second does not grow when
// other programs on a busy machine hold the processors).
class LoopWatch {
  public:
    LoopWatch() {
        m_ticker.setInterval(0);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        m_longestNs = m_longestCpuNs = 0;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    double longestCpuMs() const { return double(m_longestCpuNs) / 1e6; }

  private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_longestCpuNs = std::max(m_longestCpuNs, cpu - m_lastCpu);
        m_last = now;
        m_lastCpu = cpu;
    }

    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestCpuNs = 0;
};

// Runs the event loop until done() holds or the time is up.
template <class Done> void runLoopUntil(Done done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents);
}

// The gallery started from the event loop over the large folder: the time until the first cell
// shows its thumbnail, until all are made, and the longest block of the loop meanwhile.
void BM_GalleryOverLargeFolder(benchmark::State& state) {
    const Folders& f = folders();
    double firstMs = 0, allMs = 0, longestMs = 0, longestCpuMs = 0, startMs = 0;
    for (auto _ : state) {
        auto gallery = std::make_unique<ThumbnailGallery>();
        gallery->resize(600, 450);
        gallery->setApplicationFolder(f.large);
        gallery->pathflder = QStringLiteral(".");
        gallery->show();
        QApplication::processEvents();

        QElapsedTimer clock;
        bool firstShown = false;
        gallery->onThumbnail = [&](int) {
            if (firstShown) return;
            firstShown = true;
            gallery->repaint();
            firstMs += double(clock.nsecsElapsed()) / 1e6;
        };
        LoopWatch watch;
        watch.start();
        QTimer::singleShot(0, [&] {
            clock.start();
            gallery->strtload();
            startMs += double(clock.nsecsElapsed()) / 1e6;
        });
        const int count = fileCount();
        runLoopUntil([&] { return gallery->thumbnailsMade() >= count; }, 120000);
        allMs += double(clock.nsecsElapsed()) / 1e6;
        watch.stop();
        longestMs = std::max(longestMs, watch.longestMs());
        longestCpuMs = std::max(longestCpuMs, watch.longestCpuMs());
        if (gallery->thumbnailsMade() < count) state.SkipWithError("thumbnails not all made");
    }
    const double runs = double(state.iterations());
    state.counters["first_cell_ms"] = firstMs / runs;
    state.counters["all_ms"] = allMs / runs;
    state.counters["start_ms"] = startMs / runs;
    state.counters["longest_block_ms"] = longestMs;
    state.counters["longest_block_cpu_ms"] = longestCpuMs;
    state.SetLabel(
        QStringLiteral("%1 files; target: no block over 50 ms").arg(fileCount()).toStdString());
}
BENCHMARK(BM_GalleryOverLargeFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A shown slide show over the folder with the transition code.
void showFolder(SlideShow& show, const QString& folder, const QString& transition) {
    show.resize(320, 240);
    show.setApplicationFolder(folder);
    show.setFPath(QStringLiteral("."));
    show.settrnsname(transition);
    show.show();
    QApplication::processEvents();
}

// A playing slide show on its own clock for a while: the longest block of the loop over the
// large folder, against the same show over a folder of six pictures in the same run (the
// transition itself holds the loop as long in both).
double slideShowLongestBlockMs(const QString& folder) {
    SlideShow show;
    showFolder(show, folder, QStringLiteral("wd"));
    show.StartPlayv = true;
    show.setInterval(100);
    LoopWatch watch;
    watch.start();
    show.setStartPlay(true);
    runLoopUntil([&] { return false; }, 1500);
    watch.stop();
    return watch.longestMs();
}

// Steps of a show by hand ("Next"), without a transition's pacing in them: the first lists the
// folder and decodes one picture; the later ones list it again only when it has changed since.
struct StepTimes {
    double firstMs = 0;
    double laterMs = 0;
};

StepTimes slideShowStepMs(const QString& folder, int steps) {
    SlideShow show;
    showFolder(show, folder, QStringLiteral("none"));
    StepTimes times;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer clock;
        clock.start();
        show.nextp();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (i == 0)
            times.firstMs = ms;
        else
            times.laterMs = std::max(times.laterMs, ms);
    }
    return times;
}

void BM_SlideShowOverLargeFolder(benchmark::State& state) {
    const Folders& f = folders();
    double largeMs = 0, smallMs = 0;
    StepTimes largeSteps, smallSteps;
    for (auto _ : state) {
        const StepTimes large = slideShowStepMs(f.large, 10);
        const StepTimes small = slideShowStepMs(f.small, 10);
        largeSteps.firstMs = std::max(largeSteps.firstMs, large.firstMs);
        largeSteps.laterMs = std::max(largeSteps.laterMs, large.laterMs);
        smallSteps.firstMs = std::max(smallSteps.firstMs, small.firstMs);
        smallSteps.laterMs = std::max(smallSteps.laterMs, small.laterMs);
        largeMs = std::max(largeMs, slideShowLongestBlockMs(f.large));
        smallMs = std::max(smallMs, slideShowLongestBlockMs(f.small));
    }
    state.counters["longest_block_ms"] = largeMs;
    state.counters["six_files_longest_block_ms"] = smallMs;
    state.counters["large_minus_six_ms"] = largeMs - smallMs;
    state.counters["first_step_ms"] = largeSteps.firstMs;
    state.counters["later_step_ms"] = largeSteps.laterMs;
    state.counters["six_files_first_step_ms"] = smallSteps.firstMs;
    state.counters["six_files_later_step_ms"] = smallSteps.laterMs;
    state.SetLabel(QStringLiteral("%1 files; target: the folder adds no block over 50 ms")
                       .arg(fileCount())
                       .toStdString());
}
BENCHMARK(BM_SlideShowOverLargeFolder)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The slide-show window opened on the large folder ("sld"), and one step of it: its hidden file
// list takes every name of the folder.
void BM_SlideShowWindowOverLargeFolder(benchmark::State& state) {
    const Folders& f = folders();
    double openMs = 0, stepMs = 0;
    for (auto _ : state) {
        // The window is made first: its making (its music player) is the same for any folder.
        SlideShowWindow& window = SlideShowWindow::instance();
        QElapsedTimer clock;
        clock.start();
        window.open(f.large);
        openMs = std::max(openMs, double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        window.nextPicture();
        stepMs = std::max(stepMs, double(clock.nsecsElapsed()) / 1e6);
        SlideShowWindow::unloadIfLoaded();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["open_ms"] = openMs;
    state.counters["step_ms"] = stepMs;
    state.SetLabel(
        QStringLiteral("%1 files; target: no block over 50 ms").arg(fileCount()).toStdString());
}
BENCHMARK(BM_SlideShowWindowOverLargeFolder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace
} // namespace korvane
