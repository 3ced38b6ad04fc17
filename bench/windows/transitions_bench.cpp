// Speed of the page transitions and of a page movie's start.
//  - One transition frame of a 1280 x 800 page for each effect, against a plain copy of the whole
//    page in the same run (the ratio says how many page copies a frame costs). A 60 Hz effect
//    has about 16 ms a frame; the aim is under 4 ms.
//  - The same ratio in interleaved rounds (BM_FrameToCopyRatio/<effect>): each round times page
//    copies and then one whole effect in the thread's processor time, so both meet the same load;
//    min, median and max of the rounds' ratios. The target of the stretch ("sp") is 1.5 copies.
//  - The time from starting a page movie (what the "movon" action does) to its first video frame,
//    with a small MJPEG AVI made by the tests' video writer, against the time to open and start a
//    WAV of the same length.

#include "controls/media/MediaPlayer.h"
#include "controls/media/TransitionEngine.h"
#include "controls/media/VideoArea.h"
#include "support/avi/MjpegAvi.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVideoFrame>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace korvane {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

QImage page(QColor colour) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(100, 100, 400, 300, Qt::darkBlue);
    return image;
}

void copyPage(QImage& target, const QImage& next) {
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, next);
    benchmark::DoNotOptimize(target.bits());
}

void BM_PageCopyReference(benchmark::State& state) {
    const QImage next = page(Qt::white);
    QImage target = page(Qt::black);
    for (auto _ : state)
        copyPage(target, next);
}
BENCHMARK(BM_PageCopyReference)->Unit(benchmark::kMillisecond);

// One effect to its end with no pacing, as its page transition plays it; returns its frames
// (refreshes).
int64_t playEffect(TransitionEngine& engine, int effect, const QImage& old, const QImage& next) {
    int64_t frames = 0;
    QImage target = old;
    const auto count = [&] { ++frames; };
    switch (effect) {
    case 0:
        engine.wipe(target, next, 4, 8, count);
        break;
    case 1:
        engine.wipeFromEdges(target, next, 1, 8, count);
        break;
    case 2:
        engine.splitSlide(target, old, next, 1, 3, count);
        break;
    case 3:
        engine.stretchPush(target, old, next, 1, 45, 0, 2, count);
        break;
    case 4:
        engine.randomLines(target, next, 1, 0, count);
        break;
    }
    benchmark::DoNotOptimize(target.bits());
    return frames;
}

// The time per frame is the run's time over its refreshes.
void runEffect(benchmark::State& state, int effect) {
    const QImage old = page(Qt::red);
    const QImage next = page(Qt::white);
    TransitionEngine engine;
    engine.setStepDelay(0);
    int64_t frames = 0;
    for (auto _ : state)
        frames += playEffect(engine, effect, old, next);
    state.counters["frames"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["time_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Each iteration is one round: copies, then the effect; the ratio is a frame's processor time
// over a copy's.
void BM_FrameToCopyRatio(benchmark::State& state) {
    const int effect = int(state.range(0));
    const char* const codes[] = {"wl", "wh", "su", "sp", "rlh"};
    constexpr int kCopies = 40;
    const QImage old = page(Qt::red);
    const QImage next = page(Qt::white);
    QImage copied = page(Qt::black);
    TransitionEngine engine;
    engine.setStepDelay(0);
    std::vector<double> ratios;
    for (auto _ : state) {
        const double copyStart = threadCpuSeconds();
        for (int k = 0; k < kCopies; ++k)
            copyPage(copied, next);
        const double copy = (threadCpuSeconds() - copyStart) / kCopies;
        const double effectStart = threadCpuSeconds();
        const int64_t frames = playEffect(engine, effect, old, next);
        const double frame =
            (threadCpuSeconds() - effectStart) / double(std::max<int64_t>(frames, 1));
        ratios.push_back(frame / copy);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["rounds"] = double(ratios.size());
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_max"] = ratios.back();
    state.SetLabel(std::string("\"") + codes[effect] + "\": a frame in page copies");
}
BENCHMARK(BM_FrameToCopyRatio)->DenseRange(0, 4)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_Wipe(benchmark::State& state) {
    runEffect(state, 0);
}
void BM_WipeFromEdges(benchmark::State& state) {
    runEffect(state, 1);
}
void BM_SplitSlide(benchmark::State& state) {
    runEffect(state, 2);
}
void BM_StretchPush(benchmark::State& state) {
    runEffect(state, 3);
}
void BM_RandomLines(benchmark::State& state) {
    runEffect(state, 4);
}
BENCHMARK(BM_Wipe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WipeFromEdges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitSlide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchPush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomLines)->Unit(benchmark::kMillisecond);

QString writeWav(const QString& path, int milliseconds) {
    const quint32 rate = 8000;
    const quint32 samples = rate * quint32(milliseconds) / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
    return path;
}

bool spin(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// From PlayAMovie to the first frame the video area receives.
void BM_MovieStartToFirstFrame(benchmark::State& state) {
    QTemporaryDir dir;
    const QString avi = test::writeMjpegAvi(dir.filePath("clip.avi"), 20, 10, QSize(320, 240));
    MediaPlayer player;
    player.resize(320, 240);
    player.show();
    auto* video = player.videoArea();
    bool framed = false;
    QObject::connect(video, &VideoArea::frameShown,
                     [&](const QVideoFrame& frame) { framed = framed || frame.isValid(); });
    for (auto _ : state) {
        framed = false;
        player.setFileName(avi);
        player.PlayAMovie();
        if (!spin([&] { return framed || player.openFailed(); }, 10000) || player.openFailed()) {
            state.SkipWithError("the video did not play (missing GStreamer plug-ins?)");
            break;
        }
        state.PauseTiming();
        player.StopAMovie();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MovieStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reference: from PlayAMovie of a WAV until it plays.
void BM_SoundStartReference(benchmark::State& state) {
    QTemporaryDir dir;
    const QString wav = writeWav(dir.filePath("tone.wav"), 2000);
    MediaPlayer player;
    for (auto _ : state) {
        player.setFileName(wav);
        player.PlayAMovie();
        if (!spin([&] { return player.heldPosition() > 0 || player.openFailed(); }, 10000) ||
            player.openFailed()) {
            state.SkipWithError("the sound did not play");
            break;
        }
        state.PauseTiming();
        player.StopAMovie();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundStartReference)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace korvane
