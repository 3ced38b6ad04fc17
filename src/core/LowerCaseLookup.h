#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace korvane {

// Tells whether a text, turned to lower case, equals one of a list's items turned to lower case.
// The items are turned once and kept until the list changes, so a page that asks for the same
// list two hundred times turns each item once.
class LowerCaseLookup {
  public:
    bool contains(const QStringList& items, const QString& text) const;

  private:
    // The list the lower-case items were made from, kept shared with it: any change of the list
    // separates the two.
    mutable QStringList m_seen;
    mutable QSet<QString> m_lower;
    mutable bool m_made = false;
};

} // namespace korvane
