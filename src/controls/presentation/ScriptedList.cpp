/*
 * Finds the script for a picture by scanning the loaded items in order, cutting an item's text at
 * its separators only when asked.
 */
#include "controls/presentation/ScriptedList.h"

#include "storage/ListFileReader.h"

namespace korvane {

void ScriptedList::load(const QString& path) {
    m_items.Clear();
    if (path.isEmpty() || path == kMissingMember) return;
    ListFileReader::LoadItemListFile(path, m_items);
}

std::optional<QString> ScriptedList::scriptFor(const QString& fileName) const {
    static const QString separator = QStringLiteral("##qk##");
    for (int i = 0; i < m_items.ListCount(); ++i) {
        const QString item = m_items.List(i).value_or(QString());
        const int first = item.indexOf(separator);
        if ((first < 0 ? item : item.left(first)) != fileName) continue;
        if (first < 0) return QString();
        // For "a.jpg##qk##run##qk##x", first is 5, start is 11 and second is 14, which gives
        // "run"; without a second separator the script is the rest of the item.
        const int start = first + int(separator.size());
        const int second = item.indexOf(separator, start);
        return second < 0 ? item.mid(start) : item.mid(start, second - start);
    }
    return std::nullopt;
}

} // namespace korvane
