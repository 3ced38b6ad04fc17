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
}

bool LiveTextLabels::tick(ControlArray<Label>& labels, const LiveText::RegistryReader& readRegistry,
                          int playerSeconds) {
    // An unloaded label is gone for the page even while its destruction waits for the events
    // on the stack.
    const auto gone = [](const QPointer<Label>& l) { return !l || l->isUnloading(); };
    const bool labelGone = std::any_of(m_live.begin(), m_live.end(), gone);
    const bool looked = m_lookDue || labelGone || Label::textChanges() != m_textChangesSeen;
    if (looked) scan(labels);
    m_lookDue = false;
    const bool newSecond = m_clock.advance();
    if (looked || newSecond || playerSeconds != m_playerSeconds) {
        m_playerSeconds = playerSeconds;
        for (const QPointer<Label>& label : m_live)
            if (!gone(label))
                LiveText::refreshLabel(*label, readRegistry, playerSeconds, m_clock.now());
    }
    // What the live labels were given is no news for the next tick: it makes no label live.
    m_textChangesSeen = Label::textChanges();
    return !m_live.empty();
}

int LiveTextLabels::dueIn() const {
    const int64_t left = m_clock.secondEndsAt() - m_clock.monotonicNow();
    return int(std::clamp<int64_t>(left, 1, 1000));
}

} // namespace korvane
