#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void option(PageSurface& window, PageObjectRecord& record) {
    OptionButton* element = ElementSteps::element(window.optionButtons, record.Index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setCaption(window.expandInlineReference(record.Text()));
    geometryShowing(*element, record);
    element->setTag(record.Param(8));
    element->setToolTipText(record.Param(10));
    applyProperty(*element, "BackColor", record.Param(11));
    fontStyle(*element, record.Param(12));
    foreColorAndAlignment(*element, record.Param(13));
    fontSpec(window, *element, record.Param(14));
    element->ZOrder(0);
}

} // namespace korvane::RecordKinds
