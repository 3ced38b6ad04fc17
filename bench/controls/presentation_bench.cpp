/*
 * Fills a ThumbnailGallery from a folder of generated JPEG files and reports how long the
 * thumbnails take and how far peak memory rises. The folder is made on first use and shared by
 * later calls. Each iteration first decodes the files with QImageReader as the yardstick, then
 * builds a fresh gallery, starts its load and runs the event loop until there is a thumbnail for
 * each cell. Times are averaged over the iterations, while the memory figures keep the highest
 * one.
 */
#include "controls/presentation/GalleryGeometry.h"
#include "controls/presentation/ThumbnailGallery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace korvane {
namespace {

// The photos of the gallery: 1920 x 1080 JPEG files with gradients, noise and shapes, so that
// they compress like photographs. KORVANE_BENCH_PHOTOS sets how many (300 by default).
constexpr QSize kPhotoSize{1920, 1080};
constexpr int kGalleryWidth = 600;
constexpr int kGalleryHeight = 450;
constexpr int kLevel = 3;

// An unset, non-numeric, zero or negative value falls back to 300.
int photoCount() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("KORVANE_BENCH_PHOTOS", &ok);
    return ok && wanted > 0 ? wanted : 300;
}

// The seed sets both hues and the random generator, so the files differ from one another. Seed 10
// gives hue 370 % 360 = 10 in one corner and 490 % 360 = 130 in the opposite one.
QImage photo(int seed) {
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, kPhotoSize.width(), kPhotoSize.height());
    sky.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(quint32(seed + 1));
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000u));
        painter.drawEllipse(random.bounded(kPhotoSize.width()), random.bounded(kPhotoSize.height()),
                            40 + random.bounded(300), 40 + random.bounded(300));
    }
    painter.end();
    for (int y = 0; y < image.height(); y += 2) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Multiplying by 0x010101 puts the same value, 0 to 23, into red, green and blue: 5
        // becomes 0x050505. The alpha byte stays as it is.
        for (int x = 0; x < image.width(); x += 3)
            line[x] ^= random.bounded(24u) * 0x010101u;
    }
    return image;
}

// The folder of photos, written once per run on all cores.
const QString& photoFolder() {
    static QTemporaryDir dir;
    // The static initialiser runs once, and dir is static so that the worker threads can use it
    // without a capture and the files last until the program exits.
    static const bool written = [] {
        const int count = photoCount();
        QThreadPool pool;
        for (int i = 0; i < count; ++i) {
            pool.start([i] {
                photo(i).save(
                    dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                    "JPEG", 85);
            });
        }
        // Without this wait the path could be handed out while files are still being written.
        pool.waitForDone();
        return true;
    }();
    (void)written;
    static const QString path = dir.path();
    return path;
}

// The process's peak resident memory in MiB, and its reset, so that each run measures its own.
double peakMemoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0;
}

void resetPeakMemory() {
    // On Linux, writing 5 here lowers the recorded peak to the current resident size. If the file
    // can't be opened, the old peak stays.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// Reference: the same files decoded at the same reduced size with QImageReader on all cores.
double readerDecodeMs(const QStringList& paths, int side) {
    QElapsedTimer clock;
    clock.start();
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    std::atomic<int> made{0};
    for (const QString& path : paths) {
        pool.start([&made, path, side] {
            QImageReader reader(path);
            // The size comes from the header, and setting the scaled size before read() lets the
            // JPEG decoder work at a reduced scale.
            reader.setScaledSize(GalleryGeometry::fit(reader.size(), side));
            if (!reader.read().isNull()) ++made;
        });
    }
    pool.waitForDone();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The gallery over the folder, from strtload to the first row of thumbnails delivered and to all
// of them, against the reference decoding of the same files in the same run.
void BM_GalleryThumbnails(benchmark::State& state) {
    const QString& folder = photoFolder();
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
        paths << QDir(folder).filePath(name);
    // The gallery gets the same kLevel as text below, which keeps the two sides comparable.
    const int side = GalleryGeometry::cellSize(kLevel);

    double firstRowMs = 0, allMs = 0, referenceMs = 0, peakMb = 0, processPeakMb = 0;
    for (auto _ : state) {
        referenceMs += readerDecodeMs(paths, side);

        // Pending events are handled before the baseline is taken, so their memory isn't charged
        // to the new gallery.
        QApplication::processEvents();
        resetPeakMemory();
        const double before = peakMemoryMb();
        auto gallery = std::make_unique<ThumbnailGallery>();
        gallery->resize(kGalleryWidth, kGalleryHeight);
        gallery->setText(QString::number(kLevel));
        gallery->setApplicationFolder(folder);
        gallery->pathflder = QStringLiteral(".");
        gallery->show();

        // firstRow is counted only after strtload returns, so the callback must first run from the
        // event loop below: with both counts at 0 its test would already hold.
        int firstRow = 0;
        int firstRowMade = 0;
        bool firstRowDone = false;
        QElapsedTimer clock;
        gallery->onThumbnail = [&](int index) {
            if (index < firstRow) ++firstRowMade;
            if (!firstRowDone && firstRowMade == firstRow) {
                firstRowDone = true;
                // repaint() draws at once, so the first-row time includes painting.
                gallery->repaint();
                firstRowMs += double(clock.nsecsElapsed()) / 1e6;
            }
        };
        clock.start();
        gallery->strtload();
        const auto& cells = gallery->layout().cells;
        // Cells with the first cell's y form the first row. An empty layout skips this loop and
        // the wait below.
        for (const QPoint& cell : cells)
            firstRow += cell.y() == cells.front().y() ? 1 : 0;
        while (gallery->thumbnailsMade() < int(cells.size()))
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        gallery->repaint();
        allMs += double(clock.nsecsElapsed()) / 1e6;
        peakMb = std::max(peakMb, peakMemoryMb() - before);
        processPeakMb = std::max(processPeakMb, peakMemoryMb());
    }
    const double runs = double(state.iterations());
    state.counters["first_row_ms"] = firstRowMs / runs;
    state.counters["all_ms"] = allMs / runs;
    state.counters["reader_ms"] = referenceMs / runs;
    // This divides the summed times, so 1200 ms against 1000 ms gives 1.2.
    state.counters["ratio_all_to_reader"] = allMs / referenceMs;
    state.counters["peak_mb_above_start"] = peakMb;
    state.counters["process_peak_mb"] = processPeakMb;
    state.SetLabel(QStringLiteral("%1 photos; targets: first row under 150 ms, ratio under 1.3, "
                                  "peak under 200 MB")
                       .arg(paths.size())
                       .toStdString());
}
// The benchmark's own time also covers the reference decoding and the gallery's setup, so the
// counters hold the figures to compare.
BENCHMARK(BM_GalleryThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace korvane
