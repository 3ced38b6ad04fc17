// Listing and extracting a large project archive, against copying the same bytes as plain files.
//
// The archive holds 10,000 members of about 10 KB (100 MB in all). "Extract" extracts every member
// through the same path the runtime takes for a page object; "PlainCopy" copies the same 10,000
// files from a folder into the extraction folder. Their ratio is what matters, not the times.

#include "platform/ExtractionFolder.h"
#include "platform/PathResolver.h"
#include "storage/ProjectStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace korvane;

namespace {

constexpr int kMembers = 10000;

struct Fixture {
    QTemporaryDir app;
    QTemporaryDir sources;
    QTemporaryDir runtime;
    QStringList names;

    Fixture()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        PathResolver::setApplicationFolder(app.path());
        std::mt19937 random(7);
        std::uniform_int_distribution<int> size(8 * 1024, 12 * 1024);
        dFileArc archive;
        archive.setFileName(app.filePath("Korvane.dat"));
        archive.CreateAchive();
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
        archive.UpDateHeader();
        archive.CloseAchive();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ListArchive(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        ProjectStorage storage; // a fresh instance walks the whole archive once
        storage.OpenProjectArchive();
        benchmark::DoNotOptimize(storage.pacfile.ListCount());
    }
    state.counters["members"] = kMembers;
    (void)f;
}
BENCHMARK(BM_ListArchive)->Unit(benchmark::kMillisecond);

void BM_ExtractEveryMember(benchmark::State& state)
{
    Fixture& f = fixture();
    ProjectStorage storage;
    storage.OpenProjectArchive();
    for (auto _ : state) {
        for (const QString& name : f.names)
            benchmark::DoNotOptimize(storage.pckex(name));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(f.app.filePath("Korvane.dat")).size());
}
BENCHMARK(BM_ExtractEveryMember)->Unit(benchmark::kMillisecond);

void BM_PlainCopyOfTheSameFiles(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString target = ExtractionFolder::ensure();
    for (auto _ : state) {
        for (const QString& name : f.names) {
            // The runtime also replaces an older copy, so the reference does the same.
            QFile::remove(target + name);
            QFile::copy(f.sources.filePath(name), target + name);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(f.app.filePath("Korvane.dat")).size());
}
BENCHMARK(BM_PlainCopyOfTheSameFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
