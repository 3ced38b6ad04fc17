#include "core/PathResolver.h"
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void label(PageSurface& window, PageObjectRecord& record) {
    Label* element = ElementSteps::element(window.labels, record.Index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setVisibleValue(false);
    element->setCaption(window.expandInlineReference(record.Text()));
    // After the substitution, so a variable holding the marker makes a hot spot too.
    if (element->Caption() == u"<Hot-Spot>") element->setCaption(QString());
    geometry(*element, record);
    element->setTag(record.Param(8));
    applyProperty(*element, "BackStyle", record.Param(9));
    element->setToolTipText(record.Param(10));
    applyProperty(*element, "BackColor", record.Param(11));
    fontStyle(*element, record.Param(12));
    foreColorAndAlignment(*element, record.Param(13));
    fontSpec(window, *element, record.Param(14));
    element->ZOrder(0);
    // The label's own cursor lies in the data folder: <page>P<index>lecur.ico.
    const QString cursor = window.appFolder.Text() + QStringLiteral("\\data\\") + pageText(window) +
                           u'P' + QString::number(element->Index()) + QStringLiteral("lecur.ico");
    element->loadMouseIcon(PathResolver::resolve(cursor));
    element->setVisibleValue(true);
}

} // namespace korvane::RecordKinds
