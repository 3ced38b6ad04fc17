// The first page of a large project archive read from a cold disc, against a small archive.
//
// The large archive holds the first page file and 10,000 members of about 10 KB (100 MB in all);
// the small one holds the first page file and one member. Before each opening the archive is
// dropped from the page cache (and checked to be out of it), so the reads reach the disc as on a
// CD or a USB stick. Each run does what the start does with the archive up to the first page:
// it opens it, extracts the first page, and looks up the object directory and the title bar's
// settings, which this project does not have, so that every member header is read. The counter
// "ratio" is the large archive's time over the small one's; the target is under 1.3.

#include "core/PathResolver.h"
#include "storage/ArchiveFile.h"
#include "storage/ProjectStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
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

    // Opens the archive as the start of the program does and extracts the first page.
    double firstPageSeconds(double& cachedBefore) const {
        dropFromCache();
        cachedBefore = std::max(cachedBefore, cachedShare());
        PathResolver::setApplicationFolder(app.path());
        const auto start = std::chrono::steady_clock::now();
        ProjectStorage storage;
        storage.OpenProjectArchive();
        benchmark::DoNotOptimize(storage.extractProjectMember(QStringLiteral("sys1 .esr")));
        benchmark::DoNotOptimize(storage.extractProjectMember(QStringLiteral("name.nme")));
        benchmark::DoNotOptimize(storage.extractProjectMember(QStringLiteral("TbRsG.tib")));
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
    double cachedBefore = 0;
    for (auto _ : state) {
        largeTime += large.firstPageSeconds(cachedBefore);
        smallTime += small.firstPageSeconds(cachedBefore);
    }
    // Above zero, the cache kept some of the archive and the figures are not those of a cold disc.
    state.counters["cached_before"] = cachedBefore;
    state.counters["large_ms"] = largeTime * 1000 / double(state.iterations());
    state.counters["small_ms"] = smallTime * 1000 / double(state.iterations());
    state.counters["ratio"] = largeTime / smallTime;
}
BENCHMARK(BM_FirstPageLargeAgainstSmallArchive)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
