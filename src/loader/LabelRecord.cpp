#include "loader/DataFolderFiles.h"
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/FontChangeHold.h"

namespace korvane::RecordKinds {

void label(PageSurface& window, PageObjectRecord& record) {
    Label* element = ElementSteps::element(window.labels, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    element->setVisibleValue(false);
    element->setCaption(window.variables.expandPageText(record.text()));
    // After the substitution, so a variable holding the marker makes a hot spot too.
    if (element->Caption() == u"<Hot-Spot>") element->setCaption(QString());
    geometry(*element, record);
    element->setTag(record.param(8));
    applyProperty(*element, "BackStyle", record.param(9));
    element->setToolTipText(record.param(10));
    applyProperty(*element, "BackColor", record.param(11));
    {
        // The style and the font spec make one font.
        const FontChangeHold oneFont(*element);
        fontStyle(*element, record.param(12));
        foreColorAndAlignment(*element, record.param(13));
        fontSpec(window, *element, record.param(14));
    }
    element->ZOrder(0);
    // The label's own cursor lies in the data folder: <page>P<index>lecur.ico.
    const QString cursor = DataFolderFiles::find(
        window.appFolder.Text(),
        pageText(window) + u'P' + QString::number(element->Index()) + QStringLiteral("lecur.ico"));
    if (!cursor.isEmpty()) element->loadMouseIcon(cursor);
    element->setVisibleValue(true);
}

} // namespace korvane::RecordKinds
