#include "controls/buttons/ButtonEventScope.h"

#include "toolkit/Control.h"

namespace korvane {

void runInsideControlEvent(Control& control, const std::function<void()>& work) {
    // The base control opens its event scope only around its own events: the work rides on a
    // double-click event whose handler is put back before the work runs.
    ControlEvents& events = control.events();
    const std::function<void()> saved = events.DblClick;
    events.DblClick = [&control, saved, &work] {
        control.events().DblClick = saved;
        work();
    };
    control.raiseDblClick();
}

} // namespace korvane
