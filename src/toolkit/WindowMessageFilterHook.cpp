/*
 * Keeps a stage's messages in a flat array scanned up to a count, with a negative count standing
 * for every message, so moving between everything and a list changes only the count.
 */
#include "toolkit/WindowMessageFilterHook.h"

namespace korvane {

WindowMessageFilterTable::AddResult WindowMessageFilterTable::add(int32_t message) {
    if (message == kAll) {
        m_count = kAll;
        return AddResult::Added;
    }
    // A table that reported every message becomes a table of this one message.
    if (m_count < 0) m_count = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_slots[size_t(i)] == message) return AddResult::Present;
    }
    // The duplicate scan must finish first: a free slot may lie before the message's own, and
    // filling it would store the message twice.
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_slots[size_t(i)] == 0) {
            m_slots[size_t(i)] = message;
            return AddResult::Added;
        }
    }
    if (m_count >= kEntries) return AddResult::Overflow;
    m_slots[size_t(m_count++)] = message;
    return AddResult::Added;
}

bool WindowMessageFilterTable::remove(int32_t message) {
    if (message == kAll) {
        m_count = 0;
        return true;
    }
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_slots[size_t(i)] == message) {
            m_slots[size_t(i)] = 0;
            return true;
        }
    }
    return false;
}

bool WindowMessageFilterTable::reports(int32_t message) const {
    if (m_count == kAll) return true;
    // Freed slots hold 0, so message 0 would otherwise match one.
    if (message == 0) return false;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_slots[size_t(i)] == message) return true;
    }
    return false;
}

} // namespace korvane
