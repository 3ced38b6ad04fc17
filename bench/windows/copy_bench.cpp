// Speed of the copy window's worker (FileCopyJob, each file written to an unnamed or temporary
// file and given its name when complete) against `cp -r` of the same tree in the same run: 1,000
// small files, 1,000 files of 100 KB, and one file of 100 MB. Each round copies with both into
// fresh target folders, the order of the two alternating so neither always finds the caches warmed
// by the other. The aim is a ratio (worker time over cp time) under 1.2, given over all rounds and
// as the middle round's ratio.

#include "services/FileCopyJob.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace korvane {
namespace {

constexpr int kSmallFiles = 1000;
constexpr int kFilesPerFolder = 100;
constexpr qint64 kLargeBytes = 100LL * 1024 * 1024;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// 1,000 files in ten folders, file i holding sizeOf(i) bytes.
void makeTree(const QString& root, qint64 (*sizeOf)(int)) {
    for (int i = 0; i < kSmallFiles; ++i) {
        const QString folder = QStringLiteral("%1/part%2").arg(root).arg(i / kFilesPerFolder);
        QDir().mkpath(folder);
        const QByteArray bytes(sizeOf(i), char('a' + i % 26));
        writeFile(QStringLiteral("%1/file%2.dat").arg(folder).arg(i), bytes);
    }
}

void makeSmallTree(const QString& root) {
    makeTree(root, [](int i) { return qint64(1024 * (1 + i % 16)); });
}

// 1,000 files of 100 KB: 100 MB in all.
void makeHundredMegabyteTree(const QString& root) {
    makeTree(root, [](int) { return kLargeBytes / kSmallFiles; });
}

void makeLargeTree(const QString& root) {
    QDir().mkpath(root);
    QFile file(root + QStringLiteral("/large.bin"));
    if (!file.open(QIODevice::WriteOnly)) return;
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 7));
    for (qint64 written = 0; written < kLargeBytes; written += block.size())
        file.write(block);
}

double copyWithJob(const QString& source, const QString& target) {
    const auto start = std::chrono::steady_clock::now();
    FileCopyJob job(source, target, false);
    const bool planned = job.plan();
    const FileCopyJob::Outcome outcome = job.run();
    const auto end = std::chrono::steady_clock::now();
    if (!planned || outcome != FileCopyJob::Outcome::Completed)
        std::fprintf(stderr, "copy failed: %s\n", qPrintable(job.error()));
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double copyWithCp(const QString& source, const QString& target) {
    const auto start = std::chrono::steady_clock::now();
    QDir().mkpath(target);
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), source, target});
    cp.waitForFinished(-1);
    const auto end = std::chrono::steady_clock::now();
    if (cp.exitCode() != 0) std::fprintf(stderr, "cp failed\n");
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void runComparison(benchmark::State& state, void (*make)(const QString&), const char* what) {
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("source"));
    make(source);
    // A first copy with each, untimed, so both start from the same warm caches.
    const QString warmJob = scratch.filePath(QStringLiteral("warm-job"));
    const QString warmCp = scratch.filePath(QStringLiteral("warm-cp"));
    copyWithJob(source, warmJob);
    copyWithCp(source, warmCp);
    // Removed at once, so a run needs room for three trees at most.
    QDir(warmJob).removeRecursively();
    QDir(warmCp).removeRecursively();
    double jobMs = 0, cpMs = 0;
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        const QString jobTarget = scratch.filePath(QStringLiteral("job%1").arg(round));
        const QString cpTarget = scratch.filePath(QStringLiteral("cp%1").arg(round));
        double job = 0, cp = 0;
        if (round % 2 == 0) {
            job = copyWithJob(source, jobTarget);
            cp = copyWithCp(source, cpTarget);
        } else {
            cp = copyWithCp(source, cpTarget);
            job = copyWithJob(source, jobTarget);
        }
        jobMs += job;
        cpMs += cp;
        ratios.push_back(job / cp);
        state.PauseTiming();
        QDir(jobTarget).removeRecursively();
        QDir(cpTarget).removeRecursively();
        state.ResumeTiming();
        ++round;
    }
    const double rounds = double(state.iterations());
    state.counters["job_ms"] = jobMs / rounds;
    state.counters["cp_ms"] = cpMs / rounds;
    state.counters["ratio_job_to_cp"] = jobMs / cpMs;
    // The middle round's ratio: one round slowed by the rest of the machine does not move it.
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.SetLabel(std::string(what) + "; target: ratio under 1.2");
}

void BM_CopySmallFiles(benchmark::State& state) {
    runComparison(state, makeSmallTree, "1,000 files of 1-16 KB in 10 folders");
}
BENCHMARK(BM_CopySmallFiles)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

void BM_CopyHundredMegabyteTree(benchmark::State& state) {
    runComparison(state, makeHundredMegabyteTree, "1,000 files of 100 KB (100 MB) in 10 folders");
}
BENCHMARK(BM_CopyHundredMegabyteTree)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_CopyLargeFile(benchmark::State& state) {
    runComparison(state, makeLargeTree, "one file of 100 MB");
}
BENCHMARK(BM_CopyLargeFile)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace
} // namespace korvane

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
