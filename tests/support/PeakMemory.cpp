#include "support/PeakMemory.h"

#include <QFile>
#include <QString>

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

} // namespace

int64_t PeakMemory::growthDuring(const std::function<void()>& work) {
    const int64_t before = statusBytes("VmRSS:");
    // Writing 5 resets the peak resident size to the present one.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool wasReset = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    work();
    const int64_t peak = statusBytes("VmHWM:");
    if (!wasReset || before < 0 || peak < 0) return -1;
    return peak - before;
}

} // namespace korvane::test
