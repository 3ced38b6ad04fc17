/*
 * Spreads one packed font field over a control's separate font properties, taking each part by its
 * position, so the order of the parts in the field is fixed.
 */
#include "loader/ButtonRecordSteps.h"

#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "runtime/PageSurface.h"

namespace korvane::ButtonRecordSteps {

void font(const PageSurface& window, Control& control, const QString& field) {
    using ElementSteps::applyPropertyPart;
    applyPropertyPart(control, "FontSize", fields::part(field, fields::kProps, 0));
    const auto name = fields::part(field, fields::kProps, 1);
    // A name that is absent or not installed leaves the control's present font name in place.
    if (name && window.isFontInstalled(*name)) control.setFontName(*name);
    applyPropertyPart(control, "FontBold", fields::part(field, fields::kProps, 2));
    applyPropertyPart(control, "FontItalic", fields::part(field, fields::kProps, 3));
    applyPropertyPart(control, "FontUnderline", fields::part(field, fields::kProps, 4));
    applyPropertyPart(control, "FontCharset", fields::part(field, fields::kProps, 5));
}

} // namespace korvane::ButtonRecordSteps
