#include "controls/pictures/AlphaPicture.h"
#include "graphics/DeviceContext.h"
#include "graphics/RasterImage.h"
#include "graphics/RenderRequest.h"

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

// What an alpha picture costs on each paint: its composed frame blended once.
void BM_AlphaPicturePaint(benchmark::State& state) {
    QWidget page;
    page.resize(400, 400);
    auto* picture = new AlphaPicture(&page);
    picture->setCaption(QString());
    picture->setAutoSize(false);
    picture->Move(150, 150, 200 * 15, 180 * 15);
    picture->LoadImage_FromArray(softPng());
    QImage target(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        picture->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_AlphaPicturePaint);

// A page of 50 pictures (scaled, every fifth turned) built and painted once.
void BM_PageOf50Pictures(benchmark::State& state) {
    const QByteArray bytes = softPng();
    for (auto _ : state) {
        QWidget page;
        page.resize(1024, 768);
        for (int i = 0; i < 50; ++i) {
            auto* picture = new AlphaPicture(&page);
            picture->setCaption(QString());
            picture->setAutoSize(false);
            picture->setRotateEnabled(i % 5 == 0);
            picture->setRotation(30);
            picture->Move(float((i % 10) * 100 * 15), float((i / 10) * 140 * 15), 128 * 15,
                          128 * 15);
            picture->LoadImage_FromArray(bytes);
        }
        const QImage shot = page.grab().toImage();
        benchmark::DoNotOptimize(shot.constBits());
    }
    state.SetLabel("target under 100 ms");
}
BENCHMARK(BM_PageOf50Pictures)->Unit(benchmark::kMillisecond);

// One step of a hover fade: the opacity changes and the picture repaints.
void BM_HoverFadeStep(benchmark::State& state) {
    QWidget page;
    page.resize(400, 400);
    auto* picture = new AlphaPicture(&page);
    picture->setCaption(QString());
    picture->setAutoSize(false);
    picture->Move(0, 0, 256 * 15, 256 * 15);
    picture->LoadImage_FromArray(softPng());
    QImage target(400, 400, QImage::Format_ARGB32_Premultiplied);
    int32_t step = 0;
    for (auto _ : state) {
        picture->setOpacity(50 + (step++ % 50));
        page.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel("target under 2 ms");
}
BENCHMARK(BM_HoverFadeStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvane
