#include "shell/LiveTextLabels.h"

#include <algorithm>

namespace korvane {

void LiveTextLabels::scan(ControlArray<Label>& labels) {
    m_live.clear();
    for (const int index : labels.indices()) {
        if (index == 0) continue;
        Label* label = labels(index);
        if (label != nullptr && LiveText::isLive(*label)) m_live.emplace_back(label);
    }
    m_ticksToScan = kScanTicks;
}

bool LiveTextLabels::tick(ControlArray<Label>& labels, const LiveText::RegistryReader& readRegistry,
                          int playerSeconds) {
    // An unloaded label is gone for the page even while its destruction waits for the events
    // on the stack.
    const auto gone = [](const QPointer<Label>& l) { return !l || l->isUnloading(); };
    const bool labelGone = std::any_of(m_live.begin(), m_live.end(), gone);
    const bool scanned = --m_ticksToScan <= 0 || labelGone;
    if (scanned) scan(labels);
    const bool newSecond = m_clock.advance();
    if (!scanned && !newSecond && playerSeconds == m_playerSeconds) return !m_live.empty();
    m_playerSeconds = playerSeconds;
    for (const QPointer<Label>& label : m_live)
        if (!gone(label))
            LiveText::refreshLabel(*label, readRegistry, playerSeconds, m_clock.now());
    return !m_live.empty();
}

} // namespace korvane
