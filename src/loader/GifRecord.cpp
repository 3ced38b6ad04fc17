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
    // The animation's member: <page> "P" <index> ".gif". It is read straight from the archive,
    // where the frames decoded again when they are shown read their bytes later: the page's
    // animations share the archive's one open file. A missing or oversized member leaves the
    // control cleared at the record's size.
    const QString member = pageText(window) + u'P' + record.index() + QStringLiteral(".gif");
    std::optional<ArchiveMemberIdentity> identity;
    const auto bytes =
        window.storage.readProjectMember(member, AnimatedGif::kMaxFileBytes, &identity);
    if (!bytes) {
        element->LoadFile(QString(), false);
        return;
    }
    // Without the archive's identity the animation keeps a copy of the bytes instead.
    const FileSpan source =
        identity ? FileSpan{identity->archivePath, identity->archive.device,
                            identity->archive.inode, identity->dataOffset, identity->dataLength}
                 : FileSpan();
    element->LoadBytes(*bytes, source, false);
}

} // namespace korvane::RecordKinds
