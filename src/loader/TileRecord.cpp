/*
 * Fills one tile of a page from its object record. The record's index picks the element, its text
 * and single parameters give the shape, geometry, tag, colours and border width, and parameter 14
 * packs the remaining properties into numbered parts. That packed text is expanded halfway
 * through, so the order of the calls decides which parts can hold variables.
 */
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void tile(PageSurface& window, PageObjectRecord& record) {
    Tile* element = ElementSteps::element(window.tiles, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    applyProperty(*element, "Shape", record.text());
    geometryShowing(*element, record);
    element->setTag(record.param(8));
    applyProperty(*element, "BackStyle", record.param(9));
    applyProperty(*element, "tot", record.param(10));
    applyProperty(*element, "BackColor", record.param(11));
    applyProperty(*element, "ForeColor", record.param(12));
    applyProperty(*element, "BorderWidth", record.param(13));
    // The first three parts are taken before variables are put into the field, the rest after.
    QString spec = record.param(14);
    // Holds the field by reference, so each call cuts the text as it stands at that moment; a copy
    // would go on giving unexpanded parts after the expansion below.
    const auto part = [&spec](int n) { return fields::part(spec, fields::kProps, n); };
    applyPropertyPart(*element, "BorderStyle", part(0));
    applyPropertyPart(*element, "PolygonAngle", part(1));
    applyPropertyPart(*element, "PolygonSides", part(2));
    // Expands the whole field in place; parts 3 to 13 are then counted anew in the expanded text.
    window.variables.expandPageText(spec);
    applyPropertyPart(*element, "Caption", part(3));
    applyPropertyPart(*element, "BorderTransparency", part(4));
    applyPropertyPart(*element, "BackTransparency", part(5));
    applyPropertyPart(*element, "FillColor", part(6));
    applyPropertyPart(*element, "FillStyle", part(7));
    applyPropertyPart(*element, "FontName", part(8));
    applyPropertyPart(*element, "FontBold", part(9));
    applyPropertyPart(*element, "FontItalic", part(10));
    // A missing or empty part leaves the tile's present tooltip alone.
    if (const auto tip = part(11); tip && !tip->isEmpty()) element->setToolTipText(*tip);
    // The icon member is named by the record's index text as written ("02" stays "02").
    withMember(window, pageText(window) + QStringLiteral("metro") + record.index() + ".pic",
               [element](const QString& path) { element->LoadImage_FromFile(path); });
    applyPropertyPart(*element, "FontSize", part(12));
    applyPropertyPart(*element, "Value", part(13));
    element->ref();
}

} // namespace korvane::RecordKinds
