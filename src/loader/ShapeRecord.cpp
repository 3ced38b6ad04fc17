#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/PictureLoader.h"

namespace korvane::RecordKinds {

namespace {

constexpr int kTextureFill = 60;

// Parts 0 to 2 of the shape's settings come from the field as written; the rest from the field
// after its variable reference is expanded, so a text part can show a variable's value.
void applySettings(PageSurface& window, AlphaShape& element, QString list) {
    using ElementSteps::applyPropertyPart;
    const auto part = [&](int n) { return fields::part(list, fields::kProps, n); };
    applyPropertyPart(element, "BorderStyle", part(0));
    applyPropertyPart(element, "PolygonAngle", part(1));
    applyPropertyPart(element, "PolygonSides", part(2));
    window.variables.expandPageText(list);
    applyPropertyPart(element, "ShapeText", part(3));
    applyPropertyPart(element, "BorderTransparency", part(4));
    applyPropertyPart(element, "BackTransparency", part(5));
    applyPropertyPart(element, "FillColor", part(6));
    applyPropertyPart(element, "FillStyle", part(7));
    // The font name is taken as written, installed or not.
    if (const auto name = part(8)) element.setFontName(*name);
    applyPropertyPart(element, "FontBold", part(9));
    applyPropertyPart(element, "FontItalic", part(10));
    if (const auto tip = part(11); tip && !tip->isEmpty()) element.setToolTipText(*tip);
}

} // namespace

void shape(PageSurface& window, PageObjectRecord& record) {
    AlphaShape* element = ElementSteps::element(window.shapes, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    // Shapes stay hidden until the page is revealed.
    element->setVisibleValue(false);
    applyProperty(*element, "Shape", record.text());
    geometry(*element, record);
    element->setTag(record.param(8));
    applyProperty(*element, "BackStyle", record.param(9));
    element->setToolTipText(record.param(10));
    applyProperty(*element, "BackColor", record.param(11));
    applyProperty(*element, "BorderColor", record.param(12));
    applyProperty(*element, "BorderWidth", record.param(13));
    element->ZOrder(0);
    applySettings(window, *element, record.param(14));
    if (element->FillStyle() != kTextureFill) return;
    withMember(window,
               pageText(window) + QStringLiteral("shptext") + record.index() +
                   QStringLiteral(".pic"),
               [&](const QString& path) {
                   if (const auto picture = PictureLoader::LoadPicture(path))
                       element->setTexture(*picture);
               });
}

} // namespace korvane::RecordKinds
