// The start of a project whose archive is large, read from a cold disc, against a small archive.
//
// Both archives hold the same first page: its page file (a window record, 200 labels and 50
// pictures), its pictures, its background "bg1.bmp" and its z-order file. The large archive adds
// 10,000 members of 10 KB (100 MB in all), the small one a single member. Before each start the
// archive is dropped from the page cache (and checked to be out of it), so that its reads reach
// the disc as on a CD or a USB stick. Each run does what the runtime does up to the first paint:
// a main window loads (variables, archive, fonts, the build of page 1) and the event loop runs
// until the window paints. The projects have no object directory and no title-bar settings, so
// finding that out walks every member header. The counter "ratio" is the large archive's time
// over the small one's; the target is under 1.3. "headers_walked" counts the member headers of
// the large archive read by the first paint.
//
// The second benchmark's first page has no background picture: the build looks for "bg1.bmp" and
// must walk every header to find it missing, before the page can show.
//
// Five rounds, with the minimum, median and maximum of each counter:
//   bench/bench_first_page_bench --benchmark_counters_tabular=true

#include "PageBenchProject.h"
#include "core/PathResolver.h"
#include "shell/MainWindow.h"
#include "storage/ArchiveFile.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;

namespace {

using Clock = std::chrono::steady_clock;

QByteArray imageBytes(const QColor& colour, const char* format) {
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

class Project {
  public:
    Project(int fillers, bool background) {
        ArchiveFile archive;
        archive.setFileName(path());
        archive.CreateArchive();
        QTemporaryDir sources;
        auto add = [&](const QString& name, const QByteArray& bytes) {
            QFile file(sources.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            archive.AddFile(file.fileName());
            file.remove();
        };
        add(QStringLiteral("sys1 .esr"), bench::pageFile(1, QStringLiteral("16777215"), {}));
        const QByteArray png = imageBytes(QColor(30, 120, 200), "PNG");
        for (int i = 1; i <= 50; ++i)
            add(QStringLiteral("1p%1.pic").arg(i), png);
        if (background) add(QStringLiteral("bg1.bmp"), imageBytes(QColor(240, 230, 200), "BMP"));
        add(QStringLiteral("1psnt.xmz"), "\"Label1\",\"1\",\"0\"\r\n");
        std::mt19937 random(11);
        QByteArray bytes(10 * 1024, Qt::Uninitialized);
        for (int i = 0; i < fillers; ++i) {
            for (char& b : bytes)
                b = char(random());
            add(QStringLiteral("m%1.pic").arg(i), bytes);
        }
        archive.UpdateHeader();
        archive.CloseArchive();
        // Written pages must reach the disc before the cache can let them go.
        const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }

    QString path() const { return m_app.filePath("Korvane.dat"); }

    void dropFromCache() const {
        const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }

    // The share of the archive's pages that are in the page cache.
    double cachedShare() const {
        const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY);
        struct stat status = {};
        ::fstat(fd, &status);
        const size_t length = size_t(status.st_size);
        void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED) return 1;
        const long page = ::sysconf(_SC_PAGESIZE);
        std::vector<unsigned char> resident((length + size_t(page) - 1) / size_t(page));
        ::mincore(mapped, length, resident.data());
        ::munmap(mapped, length);
        size_t cached = 0;
        for (const unsigned char r : resident)
            cached += r & 1;
        return resident.empty() ? 0 : double(cached) / double(resident.size());
    }

    struct Start {
        double seconds = 0;
        int headersWalked = 0;
    };

    // Starts the runtime on this project with its archive off the cache, up to the first paint.
    Start coldStart(double& cachedBefore) const {
        dropFromCache();
        cachedBefore = std::max(cachedBefore, cachedShare());
        PathResolver::setApplicationFolder(m_app.path());
        const auto begin = Clock::now();
        MainWindow window;
        PaintWatch watch(window);
        window.Load();
        QElapsedTimer waited;
        waited.start();
        while (!watch.painted && waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        window.hide();
        return {std::chrono::duration<double>(watch.at - begin).count(), watch.headersWalked};
    }

  private:
    // Notes the time of the main window's first paint and how far the archive had been read.
    class PaintWatch : public QObject {
      public:
        explicit PaintWatch(MainWindow& window) : m_window(window) {
            window.installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override {
            // A window's picture may be drawn off the screen before it is shown: that is no paint.
            if (!painted && watched == &m_window && event->type() == QEvent::Paint &&
                m_window.isVisible()) {
                at = Clock::now();
                painted = true;
                headersWalked = m_window.storage.projectMembers.ListCount();
            }
            return false;
        }
        bool painted = false;
        Clock::time_point at;
        int headersWalked = 0;

      private:
        MainWindow& m_window;
    };

    QTemporaryDir m_app;
};

// The extraction folder of every start, made once.
void useOwnRuntimeFolder() {
    static QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}

// The large and the small project, with or without a background on the first page; each pair is
// made when its benchmark first runs.
struct ProjectPair {
    explicit ProjectPair(bool background) : large(10000, background), small(1, background) {}
    Project large;
    Project small;
};

const ProjectPair& projects(bool background) {
    static std::unique_ptr<ProjectPair> made[2];
    std::unique_ptr<ProjectPair>& pair = made[background ? 1 : 0];
    if (!pair) pair = std::make_unique<ProjectPair>(background);
    return *pair;
}

void coldStarts(benchmark::State& state, bool background) {
    useOwnRuntimeFolder();
    const ProjectPair& pair = projects(background);
    double largeTime = 0;
    double smallTime = 0;
    double cachedBefore = 0;
    int headersWalked = 0;
    for (auto _ : state) {
        const auto largeStart = pair.large.coldStart(cachedBefore);
        largeTime += largeStart.seconds;
        headersWalked = std::max(headersWalked, largeStart.headersWalked);
        smallTime += pair.small.coldStart(cachedBefore).seconds;
    }
    // Above zero, the cache kept some of the archive and the figures are not those of a cold disc.
    state.counters["cached_before"] = cachedBefore;
    state.counters["large_ms"] = largeTime * 1000 / double(state.iterations());
    state.counters["small_ms"] = smallTime * 1000 / double(state.iterations());
    state.counters["ratio"] = largeTime / smallTime;
    state.counters["headers_walked"] = headersWalked;
}

double smallest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

const bool registered = [] {
    const std::pair<const char*, bool> cases[] = {
        {"BM_ColdStartLargeAgainstSmallArchive", true},
        {"BM_ColdStartFirstPageWithoutBackground", false},
    };
    for (const auto& [name, background] : cases) {
        benchmark::RegisterBenchmark(name, coldStarts, background)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8)
            ->Repetitions(5)
            ->ComputeStatistics("min", smallest)
            ->ComputeStatistics("max", largest)
            ->ReportAggregatesOnly(true);
    }
    return true;
}();

} // namespace
