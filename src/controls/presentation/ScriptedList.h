#pragma once

#include "core/ListModel.h"

#include <QString>

#include <optional>

namespace korvane {

// The list of a slide show or a gallery: each item a picture's file name, "##qk##" and the
// script to run when that picture is clicked, held unsplit in file order.
class ScriptedList {
  public:
    // The text the archive gives for a member it does not hold; such a list is missing, and no
    // file of that name is ever read.
    static inline const QString kMissingMember = QStringLiteral("error");

    // Clears the list, then reads the list file's items. An empty path or the missing-member
    // text leaves the list empty.
    void load(const QString& path);
    void clear() { m_items.Clear(); }
    const ListModel& items() const { return m_items; }
    ListModel& items() { return m_items; }

    // The script of the first item whose name equals the file name exactly (letter case
    // included): the text between the first and the second "##qk##", empty for an item without
    // one. No value when no item matches.
    std::optional<QString> scriptFor(const QString& fileName) const;

  private:
    ListModel m_items;
};

} // namespace korvane
