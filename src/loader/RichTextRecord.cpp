#include "core/PathResolver.h"
#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void richText(PageSurface& window, PageObjectRecord& record) {
    RichTextView* element = ElementSteps::element(window.richTexts, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    geometryShowing(*element, record);
    const QString source = record.param(8);
    if (source.contains(QStringLiteral("UPX#"), Qt::CaseInsensitive)) {
        // A member of a resource pack; its copy stays in the extraction folder until the end.
        // A reference in other letter case does not split, and loads nothing.
        const QString path = window.storage.extractPackReference(source);
        if (!path.isEmpty()) element->LoadFile(path);
    } else if (!source.isEmpty()) {
        element->LoadFile(PathResolver::resolve(window.appFolder.Text() + source));
    }
    applyProperty(*element, "BackColor", record.param(9));
}

} // namespace korvane::RecordKinds
