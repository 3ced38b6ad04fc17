// Time from the main window's load to page 1 built, and from writing the page number to the next
// page built, on generated pages of 200 labels and 50 images each. The reference, measured in the
// same run and the same rounds as the next page: the same page made of plain Qt widgets (200
// labels with their captions, fonts and tooltips, and 50 labels showing a PNG decoded from its
// bytes, in a window of the page's size, old widgets deleted first), the floor of any page
// build in this toolkit; the counter "x_plain" is the page build's time over it.

#include "PageBenchProject.h"
#include "shell/MainWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

using namespace korvane;

namespace {

bench::PageBenchProject& project() {
    static bench::PageBenchProject p(
        {{QStringLiteral("16777215"), QStringLiteral("jump***Sepa***2")},
         {QStringLiteral("16777215"), QStringLiteral("jump***Sepa***2")}});
    return p;
}

void BM_LoadToFirstPage(benchmark::State& state) {
    project();
    for (auto _ : state) {
        MainWindow window;
        window.Load();
        benchmark::DoNotOptimize(window.labels.count());
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadToFirstPage)->Unit(benchmark::kMillisecond);

void BM_NextPage(benchmark::State& state) {
    project();
    MainWindow window;
    window.Load();
    int page = 1;
    for (auto _ : state) {
        page = page == 1 ? 2 : 1;
        window.pageNumber.setText(QString::number(page));
        benchmark::DoNotOptimize(window.pictures.count());
    }
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond);

QByteArray smallPng() {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(30, 120, 200, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// The reference page: the benchmark page's objects as plain Qt widgets, in place of the old ones.
void buildPlainPage(std::unique_ptr<QWidget>& page, QWidget& window, const QByteArray& png) {
    page = std::make_unique<QWidget>(&window);
    page->setGeometry(0, 0, 800, 600);
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    for (int i = 1; i <= 200; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i), page.get());
        label->setFont(font);
        label->setToolTip(QStringLiteral("tip"));
        label->setGeometry((i % 20) * 40, (i / 20) * 40, 38, 20);
        label->show();
    }
    for (int i = 1; i <= 50; ++i) {
        auto* image = new QLabel(page.get());
        image->setPixmap(QPixmap::fromImage(QImage::fromData(png, "PNG")));
        image->setGeometry((i % 10) * 80, 400 + (i / 10) * 40, 32, 32);
        image->show();
    }
    page->show();
}

void BM_NextPageAgainstPlainWidgets(benchmark::State& state) {
    project();
    MainWindow window;
    window.Load();
    QWidget plainWindow;
    plainWindow.resize(800, 600);
    plainWindow.show();
    const QByteArray png = smallPng();
    std::unique_ptr<QWidget> plainPage;
    buildPlainPage(plainPage, plainWindow, png);
    int page = 1;
    double pageNs = 0;
    double plainNs = 0;
    for (auto _ : state) {
        page = page == 1 ? 2 : 1;
        QElapsedTimer timer;
        timer.start();
        window.pageNumber.setText(QString::number(page));
        pageNs += double(timer.nsecsElapsed());
        timer.restart();
        buildPlainPage(plainPage, plainWindow, png);
        QCoreApplication::sendPostedEvents();
        plainNs += double(timer.nsecsElapsed());
    }
    const double rounds = double(state.iterations());
    state.counters["page_ms"] = pageNs / rounds / 1e6;
    state.counters["plain_ms"] = plainNs / rounds / 1e6;
    state.counters["x_plain"] = pageNs / plainNs;
}
BENCHMARK(BM_NextPageAgainstPlainWidgets)->Unit(benchmark::kMillisecond);

} // namespace
