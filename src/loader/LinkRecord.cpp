#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void link(PageSurface& window, PageObjectRecord& record) {
    LinkLabel* element = ElementSteps::element(window.links, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setCaption(window.variables.expandPageText(record.text()));
    geometryShowing(*element, record);
    element->setTag(record.param(8));
    element->setBackStyle(0);
    applyProperty(*element, "LinkColor", record.param(11));
    // A known style code also becomes the link's tooltip.
    const QString style = record.param(12);
    if (fields::fontStyle(style)) {
        fontStyle(*element, style);
        element->setToolTipText(style);
    }
    // The whole field is the colour: two numbers joined by the separator are no colour.
    applyProperty(*element, "ForeColor", record.param(13));
    fontSpec(window, *element, record.param(14));
    element->Refresh();
    element->ZOrder(0);
}

} // namespace korvane::RecordKinds
