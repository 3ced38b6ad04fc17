/*
 * Switches modes through the active DisplayModes backend and keeps one process-wide original mode,
 * which a successful change fills when it is empty and a restore clears.
 */
#include "services/DisplayResolution.h"

#include "services/DisplayModes.h"

#include <optional>

namespace korvane::DisplayResolution {

namespace {

std::optional<QSize>& originalMode() {
    static std::optional<QSize> mode;
    return mode;
}

} // namespace

int32_t ChangeDisplayMode(int32_t Width, int32_t Height, int32_t /*Bits*/) {
    DisplayModes& modes = DisplayModes::instance();
    const QSize wanted(Width, Height);
    if (!modes.offers(wanted)) return -2;
    const auto before = modes.current();
    if (!modes.apply(wanted)) return -1;
    // Going from 1920x1080 to 1024x768 and then 800x600 stores only 1920x1080, since the second
    // switch finds it filled.
    if (!originalMode() && before && *before != wanted) originalMode() = before;
    return 0;
}

void SetScreenResolution(int32_t Width, int32_t Height) {
    ChangeDisplayMode(Width, Height, 32);
}

void RestoreDisplayMode() {
    if (!originalMode()) return;
    DisplayModes::instance().apply(*originalMode());
    originalMode().reset();
}

} // namespace korvane::DisplayResolution
