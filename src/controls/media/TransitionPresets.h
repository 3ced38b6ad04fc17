#pragma once

#include "controls/media/TransitionEngine.h"

#include <QString>
#include <QStringList>

namespace korvane {

// The ten transitions by their codes ("wl", "wr", "wu", "wd", "wh", "wv", "sp", "su", "rlh",
// "rlv"; letter case counts), each one effect of the engine with its own pacing and arguments.
// Pages and slide shows share them; they differ only in the direction of "su".
class TransitionPresets {
  public:
    static const QStringList& codes();
    static bool isCode(const QString& code);

    // Plays the code's transition on the target, which shows the old picture, ending on the
    // new one. splitSlideMode is the direction of "su": 1 the old picture slides up, 2 down.
    // False when the code names none.
    static bool play(const QString& code, QImage& target, const QImage& old, const QImage& next,
                     const TransitionEngine::Refresh& refresh, TransitionEngine& engine,
                     int splitSlideMode);
};

} // namespace korvane
