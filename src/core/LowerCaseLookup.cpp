/*
 * Answers from a cached set of lower-case items, rebuilt when the list is another one.
 */
#include "core/LowerCaseLookup.h"

namespace korvane {

bool LowerCaseLookup::contains(const QStringList& items, const QString& text) const {
    if (!m_made || !m_seen.isSharedWith(items)) {
        m_lower.clear();
        for (const QString& item : items)
            m_lower.insert(item.toLower());
        // Holding this shared copy makes a later edit of the caller's list detach, which
        // isSharedWith then notices.
        m_seen = items;
        m_made = true;
    }
    return m_lower.contains(text.toLower());
}

} // namespace korvane
