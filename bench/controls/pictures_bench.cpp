#include "controls/pictures/AlphaPicture.h"
#include "graphics/DeviceContext.h"
#include "graphics/RasterImage.h"
#include "graphics/RenderRequest.h"

#include "../support/PairedRounds.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace korvane {
namespace {

// A 256 x 256 picture with soft alpha edges, as PNG bytes.
QByteArray softPng() {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QRadialGradient g(128, 128, 128);
    g.setColorAt(0, QColor(30, 120, 220, 255));
    g.setColorAt(0.8, QColor(200, 40, 40, 200));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(image.rect(), g);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage softImage() {
    return QImage::fromData(softPng()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Reference: Qt's smooth scaled drawImage of the picture onto a page image.
void BM_QtSmoothDrawImage(benchmark::State& state) {
    const QImage picture = softImage();
    QImage page(400, 400, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::gray);
    for (auto _ : state) {
        QPainter p(&page);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(10, 10, 200, 180), picture);
        benchmark::DoNotOptimize(page.bits());
    }
}
BENCHMARK(BM_QtSmoothDrawImage);

// The engine's resample-and-blend of the same picture onto a drawing context.
void BM_EngineRenderScaled(benchmark::State& state) {
    QByteArray bytes = softPng();
    RasterImage picture;
    picture.setHighQualityInterpolation(true);
    picture.loadStream(bytes);
    QImage page(400, 400, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::gray);
    for (auto _ : state) {
        DeviceContext dc(page);
        RenderRequest request;
        request.target = {10, 10, 200, 180};
        picture.render(&dc, request);
        benchmark::DoNotOptimize(page.bits());
    }
}
BENCHMARK(BM_EngineRenderScaled);

// What an alpha picture costs on each paint: its composed frame blended once. The reference is
// the least such a paint costs: Qt blending the same picture, scaled to the same size already,
// onto the same page image.
void BM_AlphaPicturePaint(benchmark::State& state) {
    QWidget page;
    page.resize(400, 400);
    auto* picture = new AlphaPicture(&page);
    picture->setCaption(QString());
    picture->setAutoSize(false);
    picture->Move(150, 150, 200 * 15, 180 * 15);
    picture->LoadImage_FromArray(softPng());
    QImage target(400, 400, QImage::Format_ARGB32_Premultiplied);
    const QImage scaled =
        softImage().scaled(200, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage referenceTarget(400, 400, QImage::Format_ARGB32_Premultiplied);
    bench::PairedRounds::run(
        state, 50,
        [&] {
            picture->render(&target);
            benchmark::DoNotOptimize(target.bits());
        },
        [&] {
            QPainter p(&referenceTarget);
            p.drawImage(0, 0, scaled);
            benchmark::DoNotOptimize(referenceTarget.bits());
        });
}
BENCHMARK(BM_AlphaPicturePaint)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page of BM_PageOf50Pictures: 50 cells of 128 x 128 pixels, every fifth turned by 30
// degrees.
constexpr int kPagePictures = 50;
QRect pagePictureCell(int i) {
    return QRect((i % 10) * 100, (i / 10) * 140, 128, 128);
}

// A page of 50 pictures (scaled, every fifth turned) built and painted once. The reference is
// the same page drawn by Qt alone: each picture decoded from its PNG bytes and drawn smoothly
// into its cell, every fifth turned, onto a page image of the same size.
void BM_PageOf50Pictures(benchmark::State& state) {
    const QByteArray bytes = softPng();
    bench::PairedRounds::run(
        state, 1,
        [&] {
            QWidget page;
            page.resize(1024, 768);
            for (int i = 0; i < kPagePictures; ++i) {
                auto* picture = new AlphaPicture(&page);
                picture->setCaption(QString());
                picture->setAutoSize(false);
                picture->setRotateEnabled(i % 5 == 0);
                picture->setRotation(30);
                const QRect cell = pagePictureCell(i);
                picture->Move(float(cell.x() * 15), float(cell.y() * 15), 128 * 15, 128 * 15);
                picture->LoadImage_FromArray(bytes);
            }
            const QImage shot = page.grab().toImage();
            benchmark::DoNotOptimize(shot.constBits());
        },
        [&] {
            QImage page(1024, 768, QImage::Format_ARGB32_Premultiplied);
            page.fill(Qt::lightGray);
            QPainter p(&page);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            for (int i = 0; i < kPagePictures; ++i) {
                const QImage picture =
                    QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);
                const QRect cell = pagePictureCell(i);
                p.save();
                p.translate(cell.center());
                if (i % 5 == 0) p.rotate(30);
                p.drawImage(
                    QRect(-cell.width() / 2, -cell.height() / 2, cell.width(), cell.height()),
                    picture);
                p.restore();
            }
            p.end();
            benchmark::DoNotOptimize(page.constBits());
        });
    state.SetLabel("target under 100 ms");
}
BENCHMARK(BM_PageOf50Pictures)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// One step of a hover fade: the opacity changes and the picture repaints. The reference is Qt
// drawing the same page: its background filled and the same picture drawn at the same opacity.
void BM_HoverFadeStep(benchmark::State& state) {
    QWidget page;
    page.resize(400, 400);
    auto* picture = new AlphaPicture(&page);
    picture->setCaption(QString());
    picture->setAutoSize(false);
    picture->Move(0, 0, 256 * 15, 256 * 15);
    picture->LoadImage_FromArray(softPng());
    QImage target(400, 400, QImage::Format_ARGB32_Premultiplied);
    const QImage plain = softImage();
    const QColor background = page.palette().color(QPalette::Window);
    QImage referenceTarget(400, 400, QImage::Format_ARGB32_Premultiplied);
    int32_t step = 0;
    int32_t referenceStep = 0;
    bench::PairedRounds::run(
        state, 20,
        [&] {
            picture->setOpacity(50 + (step++ % 50));
            page.render(&target);
            benchmark::DoNotOptimize(target.bits());
        },
        [&] {
            QPainter p(&referenceTarget);
            p.fillRect(referenceTarget.rect(), background);
            p.setOpacity(double(50 + (referenceStep++ % 50)) / 100);
            p.drawImage(0, 0, plain);
            benchmark::DoNotOptimize(referenceTarget.bits());
        });
    state.SetLabel("target under 2 ms");
}
BENCHMARK(BM_HoverFadeStep)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvane
