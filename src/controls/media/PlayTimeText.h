#pragma once

#include <QString>

#include <cstdint>

namespace korvane {

// A media position in whole seconds as minutes and seconds, the way a player's clock reads:
// the seconds always in two digits and the minutes in at least two ("00:03", "01:05",
// "125:07"), so every digit keeps its place as the time runs and 65 seconds never read as
// "1:5", which looks like a minute and fifty. A value below 0 (a slider whose range starts
// there) gets a minus sign in front.
class PlayTimeText {
  public:
    static QString format(int32_t seconds);
};

} // namespace korvane
