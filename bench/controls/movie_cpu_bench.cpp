// Processor time of playing a 1280x720 movie at 30 frames a second in a player control shown at
// the movie's size on a real X display, against GStreamer playing the same file into its plain X
// image sink (decode, convert, draw) in a process of its own. The clip, five seconds of a moving
// test pattern in MPEG-4 part 2, is made at the start of the run. Each round plays the file
// once each way; the counters give the ratio of this process's CPU time to the reference's,
// lowest, median and highest over the rounds. Target: at most 1.5. The benchmark starts its own
// Xvfb (1280x800x24) unless KORVANE_BENCH_DISPLAY names a display to use.

#include "../support/XvfbDisplay.h"
#include "controls/media/MediaPlayer.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace korvane;

namespace {

constexpr int kRounds = 5;
constexpr int kFrames = 150;

double seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuSeconds(const rusage& usage) {
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ownCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

// Runs gst-launch-1.0 with `pipeline` (whitespace-separated words) and returns its CPU seconds,
// or a negative number when it could not run or failed.
double gstLaunchCpu(const QStringList& pipeline) {
    std::vector<QByteArray> words{"gst-launch-1.0", "-q"};
    for (const QString& word : pipeline)
        words.push_back(word.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "gst-launch-1.0", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return cpuSeconds(usage);
}

bool makeClip(const QString& path) {
    const QString pipeline =
        QStringLiteral("videotestsrc num-buffers=%1 pattern=smpte horizontal-speed=4 ! "
                       "video/x-raw,width=1280,height=720,framerate=30/1 ! videoconvert ! "
                       "avenc_mpeg4 bitrate=4000000 ! avimux ! filesink location=%2")
            .arg(kFrames)
            .arg(path);
    return gstLaunchCpu(pipeline.split(' ', Qt::SkipEmptyParts)) >= 0;
}

double referenceCpu(const QString& path) {
    return gstLaunchCpu(
        QStringLiteral("filesrc location=%1 ! decodebin ! videoconvert ! ximagesink")
            .arg(path)
            .split(' '));
}

// Plays the clip in a player control at the movie's size to its end; the CPU seconds this
// process spent, or a negative number when it did not finish in time.
double playerCpu(const QString& path) {
    MediaPlayer player;
    player.setFileName(path);
    player.resize(1280, 720);
    player.show();
    // The window is mapped and painted before the clock starts.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    const double before = ownCpuSeconds();
    player.PlayAMovie();
    // The event loop sleeps between events, as an application's does; the end is looked for
    // ten times a second.
    QEventLoop playing;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &playing, [&] {
        if (player.state() == MediaPlayer::State::Finished || player.openFailed()) playing.quit();
    });
    check.start(100);
    QTimer::singleShot(60000, &playing, &QEventLoop::quit);
    playing.exec();
    if (player.state() != MediaPlayer::State::Finished) return -1;
    return ownCpuSeconds() - before;
}

void BM_MovieCpuAgainstGstreamerXSink(benchmark::State& state) {
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    if (!dir.isValid() || !makeClip(clip)) {
        state.SkipWithError("the clip could not be made with gst-launch-1.0");
        return;
    }
    std::vector<double> ratios;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        const double theirs = referenceCpu(clip);
        const double mine = playerCpu(clip);
        if (theirs <= 0 || mine <= 0) {
            state.SkipWithError("a playback failed or did not finish");
            return;
        }
        ratios.push_back(mine / theirs);
        ours += mine;
        reference += theirs;
        state.SetIterationTime(mine);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_max"] = ratios.back();
    state.counters["player_cpu_s"] = ours / double(ratios.size());
    state.counters["reference_cpu_s"] = reference / double(ratios.size());
}
BENCHMARK(BM_MovieCpuAgainstGstreamerXSink)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds);

} // namespace

int main(int argc, char** argv) {
    bench::XvfbDisplay display;
    if (!display.startForQt()) return 1;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    return 0;
}
