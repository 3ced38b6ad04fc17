#include "support/LoadedLibraries.h"

#include <QFile>

namespace korvane::test {

namespace {

bool listContains(const QString& mapsFile, const QString& nameFragment) {
    QFile maps(mapsFile);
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

} // namespace

bool LoadedLibraries::contains(const QString& nameFragment) {
    return listContains(QStringLiteral("/proc/self/maps"), nameFragment);
}

bool LoadedLibraries::containsIn(qint64 processId, const QString& nameFragment) {
    return listContains(QStringLiteral("/proc/%1/maps").arg(processId), nameFragment);
}

} // namespace korvane::test
