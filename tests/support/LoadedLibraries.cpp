#include "support/LoadedLibraries.h"

#include <QFile>

namespace korvane::test {

bool LoadedLibraries::contains(const QString& nameFragment) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    const QByteArray fragment = nameFragment.toUtf8();
    // The list's size is unknown until it is read (the system reports 0), so it is read whole.
    const QByteArray list = maps.readAll();
    for (const QByteArray& line : list.split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.mid(slash).contains(fragment)) return true;
    }
    return false;
}

} // namespace korvane::test
