/*
 * Sets up one option button from its page record: caption with variables expanded, place, tag,
 * tooltip, colours and font, then the top of the z-order. Without an element for the index nothing
 * is done.
 */
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void option(PageSurface& window, PageObjectRecord& record) {
    OptionButton* element = ElementSteps::element(window.optionButtons, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setCaption(window.variables.expandPageText(record.text()));
    geometryShowing(*element, record);
    element->setTag(record.param(8));
    element->setToolTipText(record.param(10));
    applyProperty(*element, "BackColor", record.param(11));
    fontStyle(*element, record.param(12));
    foreColorAndAlignment(*element, record.param(13));
    // fontStyle and fontSpec each hold the font by themselves, so the button's font changes in two
    // steps.
    fontSpec(window, *element, record.param(14));
    element->ZOrder(0);
}

} // namespace korvane::RecordKinds
