#include "core/Conversions.h"
#include "loader/ButtonRecordSteps.h"
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/PictureLoader.h"

namespace korvane::RecordKinds {

void pushButton(PageSurface& window, PageObjectRecord& record) {
    PushButton* element = ElementSteps::element(window.pushButtons, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setCaption(window.variables.expandPageText(record.text()));
    geometry(*element, record);
    element->setTag(record.param(8));
    // Styles above 12 do not exist: the button gets the first style instead. Negative values
    // stay and draw no face.
    applyProperty(*element, "ButtonStyle", record.param(10));
    const auto style = conv::toDouble(record.param(10));
    if (style && *style > 12) element->setButtonStyle(0);
    applyProperty(*element, "BackColor", record.param(9));
    ButtonRecordSteps::font(window, *element, record.param(11));
    const fields::TipSpec tip = fields::tipSpec(record.param(13));
    applyPropertyPart(*element, "Visible", tip.visible);
    applyPropertyPart(*element, "Enabled", tip.enabled);
    element->setToolTipText(tip.tooltip);
    applyProperty(*element, "ForeColor", record.param(14));
    // The picture member <page>P<index>but.pic; a missing member or one that is no readable
    // picture leaves the button without a picture.
    const QString member =
        pageText(window) + u'P' + QString::number(element->Index()) + QStringLiteral("but.pic");
    withMember(window, member, [&](const QString& path) {
        if (const auto picture = PictureLoader::LoadPicture(path))
            element->setButtonPicture(*picture);
    });
}

} // namespace korvane::RecordKinds
