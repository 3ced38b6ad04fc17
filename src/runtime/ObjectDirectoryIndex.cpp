#include "runtime/ObjectDirectoryIndex.h"

namespace korvane {

ObjectDirectoryIndex::ObjectDirectoryIndex(ListModel& directory) : m_directory(directory) {
    directory.setChangeHandler([this] { m_stale = true; });
}

bool ObjectDirectoryIndex::cutEntry(QStringView entry, std::array<QStringView, 4>& fields) {
    qsizetype from = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype hash = entry.indexOf(u'#', from);
        if (i < 3 && hash < 0) return false;
        fields[size_t(i)] = entry.mid(from, hash < 0 ? -1 : hash - from);
        from = hash + 1;
        if (hash < 0) break;
    }
    return true;
}

QString ObjectDirectoryIndex::key(QStringView page, QStringView typeCode, QStringView name) {
    // The fields of an entry hold no "#", so each joined text stands for one set of fields, and
    // a look-up with a "#" in a field matches nothing.
    QString joined;
    joined.reserve(page.size() + typeCode.size() + name.size() + 2);
    joined.append(page).append(u'#').append(typeCode).append(u'#').append(name);
    return joined;
}

int ObjectDirectoryIndex::find(QStringView page, QStringView typeCode, QStringView name) const {
    if (m_stale) {
        m_firstPlace.clear();
        const QStringList& entries = m_directory.items();
        std::array<QStringView, 4> fields;
        for (int i = 0; i < entries.size(); ++i) {
            if (!cutEntry(entries.at(i), fields)) continue;
            // The first of several equal entries is the one found, as a walk from the top would.
            const QString entryKey = key(fields[0], fields[1], fields[3]);
            if (!m_firstPlace.contains(entryKey)) m_firstPlace.insert(entryKey, i);
        }
        m_stale = false;
    }
    return m_firstPlace.value(key(page, typeCode, name), -1);
}

} // namespace korvane
