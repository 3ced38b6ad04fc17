#pragma once

#include "core/ListModel.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>

namespace korvane {

// The object directory's entries ("page#type#index#name") by page, type code and name, so that
// finding an object of a directory of thousands costs one look-up instead of a walk over them.
// The index is made at the first look-up after the directory changed.
class ObjectDirectoryIndex {
  public:
    explicit ObjectDirectoryIndex(ListModel& directory);
    ObjectDirectoryIndex(const ObjectDirectoryIndex&) = delete;
    ObjectDirectoryIndex& operator=(const ObjectDirectoryIndex&) = delete;

    // The place of the first entry with these fields, compared exactly; -1 when there is none.
    int find(QStringView page, QStringView typeCode, QStringView name) const;

    // The first four "#" fields of an entry (the name runs to the next "#" or the end); false
    // when it has fewer.
    static bool cutEntry(QStringView entry, std::array<QStringView, 4>& fields);

  private:
    static QString key(QStringView page, QStringView typeCode, QStringView name);

    const ListModel& m_directory;
    mutable QHash<QString, int> m_firstPlace;
    mutable bool m_stale = true;
};

} // namespace korvane
