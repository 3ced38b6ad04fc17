#pragma once

#include "shell/LiveText.h"
#include "shell/SecondClock.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace korvane {

// The labels of the page that show live texts, kept between the live-text timer's ticks so that
// a tick touches only them: a page of thousands of plain labels costs nothing while it stands.
// The page's labels are looked over again every kScanTicks ticks and whenever a kept label has
// gone or a page was built, so a label that takes a placeholder later is found too.
class LiveTextLabels {
  public:
    static constexpr int kScanTicks = 250;
    // The timer's interval while no label is live: the look-overs are all that is left to do.
    static constexpr int kIdleInterval = 250;

    LiveTextLabels() = default;
    // For tests: the clock the time and date are taken from.
    explicit LiveTextLabels(SecondClock clock) : m_clock(std::move(clock)) {}

    // One tick; true while some label of the page is live. The live labels are written again
    // only when what they show can have changed: a new second, another movie position, or
    // labels newly found live.
    bool tick(ControlArray<Label>& labels, const LiveText::RegistryReader& readRegistry,
              int playerSeconds);

    // A new page was built: the next tick looks its labels over.
    void pageBuilt() { m_ticksToScan = 0; }

  private:
    void scan(ControlArray<Label>& labels);

    SecondClock m_clock;
    std::vector<QPointer<Label>> m_live;
    int m_ticksToScan = 0;
    int m_playerSeconds = -1;
};

} // namespace korvane
