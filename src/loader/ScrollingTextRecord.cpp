#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/PictureLoader.h"

#include <memory>

namespace korvane::RecordKinds {

void scrollingText(PageSurface& window, PageObjectRecord& record) {
    ScrollingText* element = ElementSteps::element(window.scrollingTexts, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    using fields::kProps;
    using fields::part;
    // The caption keeps its variable references: the text expands them again once a variable
    // has changed, so it shows the variables' current values. What it holds is the page's, and
    // each new expansion takes the place of the one before in the page's budget.
    auto share = std::make_shared<RuntimeVariables::PageTextShare>();
    element->setExpander(
        [&window, share](const QString& text) {
            QString copy = text;
            return window.variables.expandPageText(copy, *share);
        },
        [&window] { return window.variables.changes(); });
    element->setCaption(record.text());
    geometryShowing(*element, record);
    element->setTag(record.param(8));
    applyProperty(*element, "Interval", record.param(9));
    element->setToolTipText(record.param(10));
    applyProperty(*element, "BackColor", record.param(11));
    applyPropertyPart(*element, "FontBold", part(record.param(12), kProps, 0));
    applyPropertyPart(*element, "FontItalic", part(record.param(12), kProps, 1));
    applyPropertyPart(*element, "ForeColor", part(record.param(13), kProps, 0));
    applyPropertyPart(*element, "Text", part(record.param(13), kProps, 1));
    const QString font = record.param(14);
    applyPropertyPart(*element, "FontSize", part(font, kProps, 0));
    applyPropertyPart(*element, "FontName", part(font, kProps, 1));
    applyPropertyPart(*element, "FontCharset", part(font, kProps, 2));
    element->ZOrder(0);
    // The picture behind the text: <page>p<index>scro.pic; one that does not load clears it.
    const QString member =
        pageText(window) + u'p' + QString::number(element->Index()) + QStringLiteral("scro.pic");
    withMember(window, member, [element](const QString& path) {
        element->setBackPicture(PictureLoader::LoadPicture(path).value_or(Picture()));
    });
}

} // namespace korvane::RecordKinds
