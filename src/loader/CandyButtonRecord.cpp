/*
 * Turns one page record into the settings of an existing candy button. Single values come from the
 * record's own parameters, while the font and the state colours are lists split into parts.
 * Visibility is switched on at the end, after the other settings.
 */
#include "loader/ButtonRecordSteps.h"
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void candyButton(PageSurface& window, PageObjectRecord& record) {
    CandyButton* element = ElementSteps::element(window.candyButtons, record.index());
    // An index without an element drops the whole record.
    if (element == nullptr) return;
    using namespace ElementSteps;
    // Page variables are expanded in the caption only; the tooltip below is set as written.
    element->setCaption(window.variables.expandPageText(record.text()));
    geometry(*element, record);
    element->setTag(record.param(8));
    applyProperty(*element, "ColorBright", record.param(9));
    applyProperty(*element, "Style", record.param(10));
    ButtonRecordSteps::font(window, *element, record.param(11));
    // Up, hover, down and highlight colours; the highlight replaces the one set above.
    const QString& colours = record.param(12);
    applyPropertyPart(*element, "ColorButtonUp", fields::part(colours, fields::kProps, 0));
    applyPropertyPart(*element, "ColorButtonHover", fields::part(colours, fields::kProps, 1));
    applyPropertyPart(*element, "ColorButtonDown", fields::part(colours, fields::kProps, 2));
    // Must stay after the ColorBright step above, or param(9) would win over the list.
    applyPropertyPart(*element, "ColorBright", fields::part(colours, fields::kProps, 3));
    element->setToolTipText(record.param(13));
    applyProperty(*element, "ForeColor", record.param(14));
    element->setVisibleValue(true);
}

} // namespace korvane::RecordKinds
