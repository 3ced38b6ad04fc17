/*
 * Reads the machine's total memory from a meminfo file and keeps it as display text, and passes
 * registry reads on to RegistryPathReader. TotalVisibleMemory returns an empty string until
 * GatherSystemInfo has succeeded once; the mutex guards the text and the path shared between them.
 */
#include "services/SystemInfo.h"

#include "core/Conversions.h"
#include "services/RegistryPathReader.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

namespace korvane::SystemInfo {

namespace {

struct State {
    QMutex mutex;
    QString totalVisibleMemory;
    QString memInfoPath = QStringLiteral("/proc/meminfo");
};

State& state() {
    static State s;
    return s;
}

} // namespace

QString TotalVisibleMemory() {
    QMutexLocker lock(&state().mutex);
    return state().totalVisibleMemory;
}

void setMemInfoPathForTesting(const QString& path) {
    QMutexLocker lock(&state().mutex);
    state().memInfoPath = path;
    // Drops the figure read from the former path; the next GatherSystemInfo fills it again.
    state().totalVisibleMemory.clear();
}

void GatherSystemInfo() {
    QString path;
    {
        // Held only while the path is copied, so readers do not wait for the file access.
        QMutexLocker lock(&state().mutex);
        path = state().memInfoPath;
    }
    QFile file(path);
    // A failed open or match leaves the earlier text in place.
    if (!file.open(QIODevice::ReadOnly)) return;
    static const QRegularExpression memTotal(QStringLiteral("^MemTotal:\\s*(\\d+)\\s*kB"),
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = memTotal.match(QString::fromLatin1(file.read(64 * 1024)));
    if (!match.hasMatch()) return;
    // The figure is a count of kilobytes held in 32 bits; a larger machine reports the largest
    // count rather than nothing.
    const auto kb = conv::toLong(match.capturedView(1));
    const int32_t value = kb ? *kb : INT32_MAX;
    QMutexLocker lock(&state().mutex);
    state().totalVisibleMemory = FormatKiloBytes(value);
}

QString FormatKiloBytes(int32_t kb) {
    if (kb < 1024) return QString::number(kb) + QStringLiteral(" KB");
    // 512 gives "512 KB", 2048 is passed on as 2.0, and counts above 1073741823 come out as plain
    // digits, so the INT32_MAX fallback shows 2147483647.
    if (kb <= 1073741823) return conv::formatSingle(float(double(kb) / 1024.0));
    return QString::number(kb);
}

QString ReadRegistryValue(const QString& fullPath) {
    return RegistryPathReader::RegReadValue(fullPath);
}

} // namespace korvane::SystemInfo
