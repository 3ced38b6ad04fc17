#pragma once

class QRegion;
class QWidget;

namespace korvane {

// Gathers the sends to the screen that direct draws make while an object of this class lives,
// and makes them when the outermost one ends, one per window with the union of their areas.
// Each send wakes the display server and costs the program a wait for the connection and a
// write; steps of several controls that fall due together then cost one of each instead of one
// per control. Without a gathering in force a send is made at once.
class GatheredSends {
  public:
    GatheredSends();
    ~GatheredSends();
    GatheredSends(const GatheredSends&) = delete;
    GatheredSends& operator=(const GatheredSends&) = delete;

    // Sends `area` (window coordinates) of the top-level window's backing store to the screen,
    // now or at the end of the gathering in force. A window that is gone by then is skipped.
    static void send(QWidget& window, const QRegion& area);
};

} // namespace korvane
