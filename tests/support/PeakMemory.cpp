#include "support/PeakMemory.h"

#include "support/ChildCopyRun.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QString>

#include <cstdio>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

// A "Vm...:" line of /proc/self/status in bytes, or -1.
int64_t statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key(field);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(key)) continue;
        bool ok = false;
        const int64_t kib = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
}

constexpr char kMeasuring[] = "KORVANE_PEAK_MEASURE";
constexpr char kReport[] = "peak-growth=";

} // namespace

int64_t PeakMemory::growthInFreshProcess(const char* testName) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kMeasuring), QStringLiteral("1"));
    const ChildCopyRun copy =
        runChildCopy(QString::fromLatin1(testName), std::move(environment), -1);
    const QByteArray& output = copy.output;
    EXPECT_TRUE(copy.passed()) << testName << " failed in its own process ("
                               << copy.failure.toStdString() << "):\n"
                               << output.toStdString();
    const qsizetype at = output.lastIndexOf(kReport);
    EXPECT_GE(at, 0) << testName << " reported no growth:\n" << output.toStdString();
    if (at < 0) return -1;
    bool ok = false;
    const int64_t growth = output.mid(at + qsizetype(sizeof kReport) - 1)
                               .split('\n')
                               .value(0)
                               .trimmed()
                               .toLongLong(&ok);
    return ok ? growth : -1;
}

bool PeakMemory::measuring() {
    return qEnvironmentVariableIsSet(kMeasuring);
}

void PeakMemory::report(int64_t growth) {
    std::printf("%s%lld\n", kReport, static_cast<long long>(growth));
    std::fflush(stdout);
}

int64_t PeakMemory::growthDuring(const std::function<void()>& work) {
    const int64_t before = statusBytes("VmRSS:");
    // Writing 5 resets the peak resident size to the present one. Where the system refuses the
    // reset, the peak is the process's peak since its start, which is no less than the peak
    // during the work: the growth read from it is too large, never too small, so a bound that
    // holds for it holds for the work.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly)) reset.write("5");
    reset.close();
    work();
    const int64_t peak = statusBytes("VmHWM:");
    if (before < 0 || peak < 0) return -1;
    return peak - before;
}

} // namespace korvane::test
