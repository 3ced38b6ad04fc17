#include "loader/PagePicturePrefetch.h"

#include "core/Conversions.h"
#include "loader/PageFileReader.h"
#include "loader/PictureMembers.h"
#include "loader/RecordFields.h"
#include "runtime/ButtonPackPicture.h"
#include "runtime/PageSurface.h"

#include <QSet>

#include <vector>

namespace korvane::PagePicturePrefetch {

namespace {

// The member whose picture the record's step loads, as far as it can be told before the step;
// empty for a record that loads none from the archive.
QString pictureMember(const PageSurface& window, const PageObjectRecord& record) {
    if (record.typeCode() == u"Image") {
        const auto index = conv::toInteger(record.index());
        return index ? PictureMembers::objectPicture(window, int(*index)) : QString();
    }
    if (record.typeCode() != u"Aap") return QString();
    // A pack's picture is not decoded ahead.
    const auto mode = fields::part(record.param(14), fields::kProps, 1);
    if (mode && conv::toInteger(*mode) == PictureMembers::kPackMode) return QString();
    const auto named =
        PictureMembers::alphaPictureNamed(window.resolveWholeReference(record.text()));
    if (named && !named->member.isEmpty()) return named->member;
    return ButtonPackPicture::defaultMember(window, record.index());
}

} // namespace

void start(PageSurface& window, const QByteArray& pageBytes) {
    if (!window.pagePictures.enabled()) return;
    PageFileReader reader;
    reader.openBytes(pageBytes);
    QStringList members;
    QSet<QString> named;
    PageObjectRecord record;
    // Only the records that load pictures are read whole.
    while (reader.nextOf({u"Image", u"Aap"}, record)) {
        const QString member = pictureMember(window, record);
        if (member.isEmpty() || named.contains(member.toUpper())) continue;
        named.insert(member.toUpper());
        members << member;
    }
    window.pagePictures.prefetch(window.storage.projectMemberIdentities(members));
}

} // namespace korvane::PagePicturePrefetch
