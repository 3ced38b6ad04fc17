#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "storage/FileDiscard.h"

#include <QFile>

namespace korvane::RecordKinds {

void comboList(PageSurface& window, PageObjectRecord& record) {
    ComboList* element = ElementSteps::element(window.comboLists, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    using fields::kProps;
    using fields::part;
    element->setActionRunner(window.actionRunner());
    // The mode is chosen when the control is sized, so it is set first.
    applyProperty(*element, "liston", record.text());
    geometryShowing(*element, record);
    element->setTag(record.param(8));
    applyProperty(*element, "ForeColor", record.param(9));
    applyProperty(*element, "BackColor", record.param(10));
    // The list takes any font name it is given.
    applyProperty(*element, "FontName", record.param(11));
    applyProperty(*element, "FontSize", record.param(12));
    applyProperty(*element, "FontBold", record.param(13));
    const QString more = record.param(14);
    applyPropertyPart(*element, "FontItalic", part(more, kProps, 0));
    applyPropertyPart(*element, "FontCharset", part(more, kProps, 1));
    if (element->liston()) {
        applyPropertyPart(*element, "sbcolor", part(more, kProps, 2));
        applyPropertyPart(*element, "sfontcolor", part(more, kProps, 3));
        applyPropertyPart(*element, "color2", part(more, kProps, 4));
    }
}

void fillComboLists(PageSurface& window) {
    // Elements 1 to count - 1: a gap in the indices leaves the highest elements unfilled.
    const int count = window.comboLists.count();
    for (int index = 1; index < count; ++index) {
        ComboList* element = window.comboLists(index);
        if (element == nullptr) continue;
        const QString member = ElementSteps::pageText(window) + QStringLiteral("cmb") +
                               QString::number(index) + QStringLiteral(".cmb");
        // A missing member reaches the list as the archive's "error", which fills nothing.
        const QString path = window.storage.extractProjectMember(member);
        element->gocombo(path);
        element->setTextn(element->Tag());
        if (path != ProjectStorage::kMissingMember) FileDiscard::shared().discard(path);
    }
}

} // namespace korvane::RecordKinds
