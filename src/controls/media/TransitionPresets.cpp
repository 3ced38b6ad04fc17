/*
 * Maps short codes to engine effects with fixed steps and delays. play() tries the wipe table
 * first, then the remaining codes one by one, sets the engine's step delay and blocks until the
 * effect is over. A new code needs an entry in codes() as well as a table row or branch in play(),
 * since isCode() looks only at the list.
 */
#include "controls/media/TransitionPresets.h"

namespace korvane {

const QStringList& TransitionPresets::codes() {
    static const QStringList list = {"wl", "wr", "wu", "wd", "wh", "wv", "sp", "su", "rlh", "rlv"};
    return list;
}

bool TransitionPresets::isCode(const QString& code) {
    return codes().contains(code, Qt::CaseSensitive);
}

// True says that the code is known, not that anything was drawn: an engine already running an
// effect ignores the call.
bool TransitionPresets::play(const QString& code, QImage& target, const QImage& old,
                             const QImage& next, const TransitionEngine::Refresh& refresh,
                             TransitionEngine& engine, int splitSlideMode) {
    struct Wipe {
        const char* code;
        int direction;
        int step;
    };
    static const Wipe wipes[] = {{"wl", 4, 8}, {"wr", 8, 20}, {"wu", 2, 8}, {"wd", 1, 5}};
    for (const Wipe& wipe : wipes) {
        if (code != QLatin1String(wipe.code)) continue;
        engine.setStepDelay(1);
        engine.wipe(target, next, wipe.direction, wipe.step, refresh);
        return true;
    }
    if (code == QLatin1String("wh") || code == QLatin1String("wv")) {
        engine.setStepDelay(1);
        engine.wipeFromEdges(target, next, code == QLatin1String("wh") ? 1 : 2, 8, refresh);
        return true;
    }
    if (code == QLatin1String("sp")) {
        // The target starts again from the old picture; the new one is stretched in over it.
        engine.setStepDelay(1);
        target = old;
        engine.stretchPush(target, old, next, 1, 45, 0, 2, refresh);
        return true;
    }
    if (code == QLatin1String("su")) {
        engine.setStepDelay(1);
        target = old;
        engine.splitSlide(target, old, next, splitSlideMode, 3, refresh);
        return true;
    }
    if (code == QLatin1String("rlh") || code == QLatin1String("rlv")) {
        // No delay: at one line a refresh, the drawing and the callback alone set the speed.
        engine.setStepDelay(0);
        engine.randomLines(target, next, code == QLatin1String("rlh") ? 1 : 2, 0, refresh);
        return true;
    }
    return false;
}

} // namespace korvane
