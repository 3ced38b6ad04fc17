#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvane {

// The runtime's hidden lists (member lists, variables, page names, the object directory): a list
// box's operations without a widget. A list box control shows one of these.
class ListModel {
  public:
    // List indices are 16-bit, so a list holds at most 32,767 items.
    static constexpr int kMaxItems = 32767;

    int ListCount() const { return int(m_items.size()); }
    // The item at index, or no value outside the list (a failure of that step).
    std::optional<QString> List(int index) const;
    const QStringList& items() const { return m_items; }

    // Adds at the end, or before index when one is given; false when the list is full or the
    // index is outside 0..ListCount().
    bool AddItem(const QString& item, int index = -1);
    bool RemoveItem(int index);
    // Replaces the item at index, keeping its place and the selection.
    bool setItem(int index, const QString& item);
    void Clear();

    // The selected item's index, -1 for none.
    int ListIndex() const { return m_listIndex; }
    bool setListIndex(int index);

    // Called after every change of the items or the selection.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    // What an item may hold, as its owner rules it: the rule rewrites each item before the list
    // stores it (by AddItem or setItem), and the items the list holds when the rule is given.
    // Every way into the list then keeps the rule.
    using ItemRule = std::function<void(QString& item)>;
    void setItemRule(ItemRule rule);

  private:
    void changed();

    QStringList m_items;
    int m_listIndex = -1;
    std::function<void()> m_onChange;
    ItemRule m_rule;
};

} // namespace korvane
