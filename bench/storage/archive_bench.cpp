// Listing and extracting a large project archive, against copying the same bytes as plain files.
//
// The archive holds 10,000 members of 8 to 12 KB (about 100 MB in all). Extraction takes every
// member through the path the runtime takes for a page object; the reference copies the same
// 10,000 files from a folder into the extraction folder. Their ratio is what matters.

#include "core/ExtractionFolder.h"
#include "core/PathResolver.h"
#include "storage/ProjectStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

using namespace korvane;

namespace {

constexpr int kMembers = 10000;

struct Fixture {
    QTemporaryDir app;
    QTemporaryDir sources;
    QTemporaryDir runtime;
    QStringList names;

    Fixture() {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        PathResolver::setApplicationFolder(app.path());
        std::mt19937 random(7);
        std::uniform_int_distribution<int> size(8 * 1024, 12 * 1024);
        ArchiveFile archive;
        archive.setFileName(app.filePath("Korvane.dat"));
        archive.CreateArchive();
        QByteArray bytes(12 * 1024, Qt::Uninitialized);
        for (int i = 0; i < kMembers; ++i) {
            for (char& b : bytes)
                b = char(random());
            const QString name = QStringLiteral("%1p%2.pic").arg(i / 100 + 1).arg(i % 100);
            QFile file(sources.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes.constData(), size(random));
            file.close();
            archive.AddFile(file.fileName());
            names << name;
        }
        archive.UpdateHeader();
        archive.CloseArchive();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ListArchive(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A fresh instance opens the archive, then walks every member header once.
        ProjectStorage storage;
        storage.OpenProjectArchive();
        storage.listAllProjectMembers();
        benchmark::DoNotOptimize(storage.projectMembers.ListCount());
    }
    state.counters["members"] = kMembers;
    (void)f;
}
BENCHMARK(BM_ListArchive)->Unit(benchmark::kMillisecond);

void extractAll(ProjectStorage& storage, const QStringList& names) {
    for (const QString& name : names)
        benchmark::DoNotOptimize(storage.extractProjectMember(name));
}

void copyAll(const Fixture& f, const std::string& target) {
    // The runtime replaces an older copy, so the reference does the same.
    for (const QString& name : f.names) {
        const std::string to = target + name.toStdString();
        std::filesystem::remove(to);
        std::filesystem::copy_file(QFile::encodeName(f.sources.filePath(name)).toStdString(), to);
    }
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Extraction of every member and a plain copy of the same files, alternated in one run; the
// counter "ratio" is extraction time over copy time.
void BM_ExtractEveryMemberAgainstPlainCopy(benchmark::State& state) {
    Fixture& f = fixture();
    ProjectStorage storage;
    storage.OpenProjectArchive();
    const std::string target = QFile::encodeName(ExtractionFolder::ensure()).toStdString();
    double extract = 0;
    double copy = 0;
    for (auto _ : state) {
        extract += seconds([&] { extractAll(storage, f.names); });
        state.PauseTiming();
        copy += seconds([&] { copyAll(f, target); });
        state.ResumeTiming();
    }
    state.counters["extract_ms"] = extract * 1000 / double(state.iterations());
    state.counters["copy_ms"] = copy * 1000 / double(state.iterations());
    state.counters["ratio"] = extract / copy;
}
BENCHMARK(BM_ExtractEveryMemberAgainstPlainCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
