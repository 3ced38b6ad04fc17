// The first page of a large project archive read from a cold disc, against a small archive.
//
// The large archive holds the first page file and 10,000 members of about 10 KB (100 MB in all);
// the small one holds the first page file and one member. Before each opening the archive is
// dropped from the page cache, so the reads reach the disc as on a CD or a USB stick. The
// counter "ratio" is the large archive's time over the small one's; the target is under 1.5.

#include "core/PathResolver.h"
#include "storage/ArchiveFile.h"
#include "storage/ProjectStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include <fcntl.h>
#include <unistd.h>

using namespace korvane;

namespace {

struct Project {
    QTemporaryDir app;

    explicit Project(int members) {
        ArchiveFile archive;
        archive.setFileName(app.filePath("Korvane.dat"));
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
        add(QStringLiteral("sys1 .esr"), QByteArray(2048, 'r'));
        std::mt19937 random(11);
        QByteArray bytes(10 * 1024, Qt::Uninitialized);
        for (int i = 0; i < members; ++i) {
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

    QString path() const { return app.filePath("Korvane.dat"); }

    void dropFromCache() const {
        const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }

    // Opens the archive as the start of the program does and extracts the first page.
    double firstPageSeconds() const {
        dropFromCache();
        PathResolver::setApplicationFolder(app.path());
        const auto start = std::chrono::steady_clock::now();
        ProjectStorage storage;
        storage.OpenProjectArchive();
        benchmark::DoNotOptimize(storage.extractProjectMember(QStringLiteral("sys1 .esr")));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

void BM_FirstPageLargeAgainstSmallArchive(benchmark::State& state) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const Project large(10000);
    const Project small(1);
    double largeTime = 0;
    double smallTime = 0;
    for (auto _ : state) {
        largeTime += large.firstPageSeconds();
        smallTime += small.firstPageSeconds();
    }
    state.counters["large_ms"] = largeTime * 1000 / double(state.iterations());
    state.counters["small_ms"] = smallTime * 1000 / double(state.iterations());
    state.counters["ratio"] = largeTime / smallTime;
}
BENCHMARK(BM_FirstPageLargeAgainstSmallArchive)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
