#pragma once

#include "shell/LiveText.h"
#include "shell/SecondClock.h"

#include <QPointer>

#include <cstdint>
#include <utility>
#include <vector>

namespace korvane {

// The labels of the page that show live texts, kept between the live-text timer's ticks so that
// a tick touches only them: a page of thousands of plain labels costs nothing while it stands.
// The page's labels are looked over again when a page was built, a kept label has gone, or some
// label's caption or tooltip has changed since the last look, so a label that takes a
// placeholder later is found at the next tick.
//
// What a live label shows changes only when the second ends, the movie position changes, or a
// label's text is written: the timer sleeps until the second's end (dueIn), and the movie
// position, a new page and every label text written wake it at once; so the program wakes once a
// second for a clock instead of a thousand times, and each change shows as before.
class LiveTextLabels {
  public:
    // The timer's interval while no label is live, the longest it takes: a label that becomes
    // live wakes it by the writing of its text.
    static constexpr int kIdleInterval = 65535;

    LiveTextLabels() = default;
    // For tests: the clock the time and date are taken from.
    explicit LiveTextLabels(SecondClock clock) : m_clock(std::move(clock)) {}

    // One tick; true while some label of the page is live. The live labels are written again
    // only when what they show can have changed: a new second, another movie position, or
    // labels looked over.
    bool tick(ControlArray<Label>& labels, const LiveText::RegistryReader& readRegistry,
              int playerSeconds);
    // Milliseconds from now until the next tick while labels are live: the end of the second
    // shown, at least 1.
    int dueIn() const;

    // A new page was built: the next tick looks its labels over.
    void pageBuilt() { m_lookDue = true; }

  private:
    void scan(ControlArray<Label>& labels);

    SecondClock m_clock;
    std::vector<QPointer<Label>> m_live;
    bool m_lookDue = true;
    uint64_t m_textChangesSeen = 0;
    int m_playerSeconds = -1;
};

} // namespace korvane
