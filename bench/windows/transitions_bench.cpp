// Speed of the page transitions and of a page movie's start.
//  - One transition frame of a 1280 x 800 page for each effect, against a plain copy of the whole
//    page in the same run (the ratio says how many page copies a frame costs). A 60 Hz effect
//    has about 16 ms a frame; the aim is under 4 ms.
//  - The time from starting a page movie (what the "movon" action does) to its first video frame,
//    with a small MJPEG AVI written here, against the time to open and start a WAV of the same
//    length.

#include "controls/media/MediaPlayer.h"
#include "controls/media/TransitionEngine.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_PageCopyReference(benchmark::State& state) {
    const QImage next = page(Qt::white);
    QImage target = page(Qt::black);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, next);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PageCopyReference)->Unit(benchmark::kMillisecond);

// One effect to its end with no pacing; the time per frame is the run's time over its refreshes.
void runEffect(benchmark::State& state, int effect) {
    const QImage old = page(Qt::red);
    const QImage next = page(Qt::white);
    TransitionEngine engine;
    engine.setStepDelay(0);
    int64_t frames = 0;
    for (auto _ : state) {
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
    }
    state.counters["frames"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["time_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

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

// A motion-JPEG AVI of coloured frames: the smallest video GStreamer's AVI demuxer and JPEG
// decoder read.
QString writeMjpegAvi(const QString& path, int frames, int fps, QSize size) {
    QList<QByteArray> jpegs;
    for (int i = 0; i < frames; ++i) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "JPEG", 80);
        jpegs << buffer.data();
    }
    QByteArray movi;
    QByteArray index;
    {
        QDataStream m(&movi, QIODevice::WriteOnly);
        QDataStream x(&index, QIODevice::WriteOnly);
        m.setByteOrder(QDataStream::LittleEndian);
        x.setByteOrder(QDataStream::LittleEndian);
        m.writeRawData("movi", 4);
        for (const QByteArray& jpeg : jpegs) {
            const quint32 offset = quint32(movi.size());
            m.writeRawData("00dc", 4);
            m << quint32(jpeg.size());
            m.writeRawData(jpeg.constData(), int(jpeg.size()));
            if (jpeg.size() % 2) m << quint8(0);
            x.writeRawData("00dc", 4);
            x << quint32(0x10) << offset << quint32(jpeg.size());
        }
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 w = quint32(size.width());
    const quint32 h = quint32(size.height());
    QByteArray strl;
    {
        QDataStream s(&strl, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        s.writeRawData("strl", 4);
        s.writeRawData("strh", 4);
        s << quint32(56);
        s.writeRawData("vidsMJPG", 8);
        s << quint32(0) << quint16(0) << quint16(0) << quint32(0) << quint32(1) << quint32(fps)
          << quint32(0) << quint32(frames) << quint32(w * h * 3) << quint32(0xFFFFFFFF)
          << quint32(0) << quint16(0) << quint16(0) << quint16(w) << quint16(h);
        s.writeRawData("strf", 4);
        s << quint32(40) << quint32(40) << qint32(w) << qint32(h) << quint16(1) << quint16(24);
        s.writeRawData("MJPG", 4);
        s << quint32(w * h * 3) << quint32(0) << quint32(0) << quint32(0) << quint32(0);
    }
    QByteArray hdrl;
    {
        QDataStream s(&hdrl, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        s.writeRawData("hdrl", 4);
        s.writeRawData("avih", 4);
        s << quint32(56) << quint32(1000000 / fps) << quint32(0) << quint32(0) << quint32(0x10)
          << quint32(frames) << quint32(0) << quint32(1) << quint32(w * h * 3) << w << h
          << quint32(0) << quint32(0) << quint32(0) << quint32(0);
        s.writeRawData("LIST", 4);
        s << quint32(strl.size());
        s.writeRawData(strl.constData(), int(strl.size()));
    }
    const quint32 riffSize =
        4 + 8 + quint32(hdrl.size()) + 8 + quint32(movi.size()) + 8 + quint32(index.size());
    out.writeRawData("RIFF", 4);
    out << riffSize;
    out.writeRawData("AVI ", 4);
    out.writeRawData("LIST", 4);
    out << quint32(hdrl.size());
    out.writeRawData(hdrl.constData(), int(hdrl.size()));
    out.writeRawData("LIST", 4);
    out << quint32(movi.size());
    out.writeRawData(movi.constData(), int(movi.size()));
    out.writeRawData("idx1", 4);
    out << quint32(index.size());
    out.writeRawData(index.constData(), int(index.size()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(file);
    return path;
}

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
    const QString avi = writeMjpegAvi(dir.filePath("clip.avi"), 20, 10, QSize(320, 240));
    MediaPlayer player;
    player.resize(320, 240);
    player.show();
    auto* video = qobject_cast<QVideoWidget*>(player.videoArea());
    bool framed = false;
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged,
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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
