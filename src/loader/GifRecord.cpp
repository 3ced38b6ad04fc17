#include "loader/ElementSteps.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

namespace korvane::RecordKinds {

void gif(PageSurface& window, PageObjectRecord& record) {
    AnimatedGif* element = ElementSteps::element(window.gifs, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    geometryShowing(*element, record);
    applyProperty(*element, "BackColor", record.param(8));
    applyProperty(*element, "Visible", record.param(12));
    element->setTag(record.param(13));
    // The animation's member: <page> "P" <index> ".gif". The control keeps the frames in memory,
    // so the copy goes at once. A missing member leaves the control cleared at the record's size.
    bool loaded = false;
    withMember(window, pageText(window) + u'P' + record.index() + QStringLiteral(".gif"),
               [&](const QString& path) {
                   element->LoadFile(path, false);
                   loaded = true;
               });
    if (!loaded) element->LoadFile(QString(), false);
}

} // namespace korvane::RecordKinds
