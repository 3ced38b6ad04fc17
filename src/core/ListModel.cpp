/*
 * Keeps a list of texts and a selected index in step: a successful edit moves or drops the
 * selection as needed, then reports through the change handler.
 */
#include "core/ListModel.h"

namespace korvane {

std::optional<QString> ListModel::List(int index) const {
    if (index < 0 || index >= m_items.size()) return std::nullopt;
    return m_items.at(index);
}

bool ListModel::AddItem(const QString& item, int index) {
    if (m_items.size() >= kMaxItems) return false;
    if (index > m_items.size()) return false;
    QString ruled = item;
    // The rule rewrites a copy, so the caller's text stays as it was.
    if (m_rule) m_rule(ruled);
    if (index < 0) {
        m_items.append(std::move(ruled));
    } else {
        m_items.insert(index, std::move(ruled));
        // The selection follows its item: with item 2 selected, an insertion at 2 moves it to 3.
        if (m_listIndex >= index) ++m_listIndex;
    }
    changed();
    return true;
}

bool ListModel::RemoveItem(int index) {
    if (index < 0 || index >= m_items.size()) return false;
    m_items.removeAt(index);
    // Removing the selected item leaves none selected; removing item 0 turns a selection of 3 into
    // 2.
    if (m_listIndex == index)
        m_listIndex = -1;
    else if (m_listIndex > index)
        --m_listIndex;
    changed();
    return true;
}

bool ListModel::setItem(int index, const QString& item) {
    if (index < 0 || index >= m_items.size()) return false;
    QString ruled = item;
    if (m_rule) m_rule(ruled);
    m_items[index] = std::move(ruled);
    changed();
    return true;
}

void ListModel::Clear() {
    m_items.clear();
    m_listIndex = -1;
    changed();
}

bool ListModel::setListIndex(int index) {
    if (index < -1 || index >= m_items.size()) return false;
    m_listIndex = index;
    changed();
    return true;
}

void ListModel::setItemRule(ItemRule rule) {
    m_rule = std::move(rule);
    // An empty rule ends the rewriting; stored items keep their present form.
    if (!m_rule) return;
    for (QString& item : m_items)
        m_rule(item);
}

void ListModel::changed() {
    if (m_onChange) m_onChange();
}

} // namespace korvane
