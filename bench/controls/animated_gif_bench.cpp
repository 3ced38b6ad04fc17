// What an animated GIF costs as it plays and as it loads, each against a reference measured in
// the same run: one step of the control on a shown page against a plain copy of the area a step
// draws, a step to a frame decoded from the file when it is shown against a step to a held
// frame, and the load of a file of one-pixel frames on a large screen against Qt's own reader.
#include "controls/pictures/AnimatedGif.h"
#include "controls/pictures/GifAnimation.h"
#include "controls/pictures/GifMemoryBudget.h"

#include "../../tests/controls/pictures/GifMaker.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace korvane {
namespace {

using test::GifFrameSpec;
using test::patternFrame;

struct Animation {
    const char* name;
    QByteArray bytes;
    QSize area; // the largest area a step draws
};

// A bar that walks across 160 x 160 pixels in 25 whole frames.
Animation walkingBar() {
    std::vector<GifFrameSpec> frames;
    for (int frame = 0; frame < 25; ++frame)
        frames.push_back(patternFrame(
            {0, 0, 160, 160}, [frame](int x, int) { return x / 7 == frame ? 1 : 3; }, 1));
    return {"walking bar 160x160", test::makeGif(160, 160, frames, 0), {14, 160}};
}

// A 48 x 48 sprite with transparent corners that moves over a 640 x 480 background, cleared
// after each frame.
Animation sprite() {
    std::vector<GifFrameSpec> frames{patternFrame(
        {0, 0, 640, 480}, [](int, int) { return 3; }, 1)};
    for (int i = 0; i < 30; ++i)
        frames.push_back(patternFrame(
            {i * 19, (i * 13) % 400, 48, 48},
            [](int x, int y) { return (x < 8 && y < 8) ? 0 : 1 + (x + y) % 2; }, 2, 0));
    return {"sprite over 640x480", test::makeGif(640, 480, frames, 0), {67, 61}};
}

// Whole 400 x 300 frames of which every pixel changes.
Animation wholeFrames() {
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(patternFrame(
            {0, 0, 400, 300}, [i](int x, int y) { return (x / 4 + y / 4 + i) % 3; }, 1));
    return {"whole frames 400x300", test::makeGif(400, 300, frames, 0), {400, 300}};
}

Animation animation(int which) {
    switch (which) {
    case 0:
        return walkingBar();
    case 1:
        return sprite();
    default:
        return wholeFrames();
    }
}

QString write(QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("a.gif");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Runs `mine` and `reference` by turns and reports the time of each per run and mine /
// reference as "ratio".
void sideBySide(benchmark::State& state, const std::function<void()>& mine,
                const std::function<void()>& reference) {
    using Clock = std::chrono::steady_clock;
    Clock::duration mineTotal{}, referenceTotal{};
    for (auto _ : state) {
        auto start = Clock::now();
        mine();
        mineTotal += Clock::now() - start;
        start = Clock::now();
        reference();
        referenceTotal += Clock::now() - start;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() /
               double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    };
    state.counters["mine_us"] = us(mineTotal);
    state.counters["reference_us"] = us(referenceTotal);
    state.counters["ratio"] = us(mineTotal) / us(referenceTotal);
}

// One step of the control on a shown page (the next frame composed and what it changes drawn
// into the window at once), against the largest area a step of the same animation draws,
// copied from a finished picture into a window-sized picture.
void BM_GifStep(benchmark::State& state) {
    const Animation shown = animation(int(state.range(0)));
    QTemporaryDir dir;
    QWidget page;
    page.resize(700, 520);
    auto* gif = new AnimatedGif(&page);
    gif->LoadFile(write(dir, shown.bytes), true);
    page.show();
    while (page.windowHandle() == nullptr || !page.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    QImage frame(shown.area, QImage::Format_ARGB32_Premultiplied);
    frame.fill(0xFF3366CC);
    QImage window(700, 520, QImage::Format_ARGB32_Premultiplied);
    sideBySide(
        state, [&] { gif->NextFrame(); },
        [&] {
            QPainter painter(&window);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, frame);
            painter.end();
            benchmark::DoNotOptimize(window.bits());
        });
    state.SetLabel(shown.name);
}
BENCHMARK(BM_GifStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A step of an animation of whole 640 x 480 frames to a frame decoded from the file as it is
// shown (every pixel coded on its own, as a file of noise is), against the same step to a held
// frame: both compose the frame on the surface.
void BM_GifDecodedStep(benchmark::State& state) {
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(patternFrame(
            {0, 0, 640, 480}, [i](int x, int y) { return (x / 3 + y / 5 + i) % 4; }, 1));
    const QByteArray bytes = test::makeGif(640, 480, frames, 0);
    GifAnimation held, decoded;
    auto noneHeld = std::make_shared<GifMemoryBudget>();
    noneHeld->setLimit(GifMemoryBudget::HeldFrames, 0);
    if (!held.decode(bytes) || !decoded.decode(bytes, noneHeld) || held.heldFrames() != 8 ||
        decoded.heldFrames() != 0) {
        state.SkipWithError("the animations did not load as meant");
        return;
    }
    size_t frame = 0;
    sideBySide(
        state,
        [&] {
            decoded.showFrame(frame);
            benchmark::DoNotOptimize(decoded.shownFrame());
        },
        [&] {
            held.showFrame(frame);
            benchmark::DoNotOptimize(held.shownFrame());
            frame = (frame + 1) % frames.size();
        });
}
BENCHMARK(BM_GifDecodedStep)->Unit(benchmark::kMicrosecond);

// The load of a file of sixteen one-pixel frames on a 2,000 x 1,500 screen, against Qt's own
// reader decoding every frame of it.
void BM_GifLoadOnePixelFrames(benchmark::State& state) {
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 16; ++i)
        frames.push_back(
            {QRect((i * 397) % 2000, (i * 211) % 1500, 1, 1), {uint8_t(i % 3)}, i % 4, 10});
    QTemporaryDir dir;
    const QString path = write(dir, test::makeGif(2000, 1500, frames, 0));
    QWidget page;
    int qtFrames = 0;
    sideBySide(
        state,
        [&] {
            AnimatedGif gif(&page);
            gif.LoadFile(path, true);
            benchmark::DoNotOptimize(gif.GifTotalFrames());
        },
        [&] {
            QImageReader reader(path);
            qtFrames = 0;
            for (QImage image = reader.read(); !image.isNull(); image = reader.read())
                ++qtFrames;
            benchmark::DoNotOptimize(qtFrames);
        });
    state.counters["qt_frames"] = qtFrames;
}
BENCHMARK(BM_GifLoadOnePixelFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvane
