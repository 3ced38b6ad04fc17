/*
 * Sets up one gradient label from its page record. The element is fetched or loaded by index, then
 * gets its caption, position, colours, font and effects, and finally its size. Fields 11 and 14
 * each pack several settings into parts, and a part that is missing leaves its property as it was.
 */
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void gradientLabel(PageSurface& window, PageObjectRecord& record) {
    GradientLabel* element = ElementSteps::element(window.gradientLabels, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    using fields::kProps;
    using fields::part;
    // Variables in the text are expanded once here, so the caption does not follow later changes
    // to them.
    element->setCaption(window.variables.expandPageText(record.text()));
    applyProperty(*element, "Left", record.left());
    applyProperty(*element, "Top", record.top());
    element->setVisibleValue(true);
    element->setTag(record.param(8));
    applyProperty(*element, "Colour1", record.param(9));
    applyProperty(*element, "Colour2", record.param(10));
    // The label draws in any font it is given; the platform substitutes a missing one.
    const QString font = record.param(11);
    applyPropertyPart(*element, "FontSize", part(font, kProps, 0));
    applyPropertyPart(*element, "FontName", part(font, kProps, 1));
    // This font field has three parts and no underline, so the character set is part 2 here but
    // part 3 in fontSpec; the two layouts cannot share that helper.
    applyPropertyPart(*element, "FontCharset", part(font, kProps, 2));
    applyProperty(*element, "BorderStyle", record.param(12));
    applyProperty(*element, "LabelType", record.param(13));
    const QString looks = record.param(14);
    // A field with just two parts sets GradientType and CaptionColour and leaves the shadow
    // colours and the alignment alone.
    applyPropertyPart(*element, "GradientType", part(looks, kProps, 0));
    applyPropertyPart(*element, "CaptionColour", part(looks, kProps, 1));
    applyPropertyPart(*element, "ShadowColour", part(looks, kProps, 2));
    applyPropertyPart(*element, "TextShadowColour", part(looks, kProps, 3));
    applyPropertyPart(*element, "CaptionAlignment", part(looks, kProps, 4));
    // The size comes last, after every colour and font, so a short record still ends sized.
    applyProperty(*element, "Width", record.width());
    applyProperty(*element, "Height", record.height());
}

} // namespace korvane::RecordKinds
