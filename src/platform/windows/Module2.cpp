/*
 * Passes non-negative colours through and has OleColor translate negative ones.
 */
#include "platform/windows/Module2.h"

#include "platform/forms/OleColor.h"

namespace korvane::Module2 {

int32_t TranslateColor(int32_t colour) {
    return colour >= 0 ? colour : OleColor::toRgb(colour);
}

} // namespace korvane::Module2
