/*
 * Turns media addresses and record fields into something a player can load. Web addresses pass
 * through, pack members are extracted by way of packMember, and files are placed under the
 * application folder; an empty text means nothing to load.
 */
#include "runtime/MediaSources.h"

#include "runtime/PageSurface.h"
#include "storage/PackReference.h"

namespace korvane::MediaSources {

QString packMember(PageSurface& window, const QString& pack, const QString& member) {
    // Both names are checked before the pack is opened, so a refused name causes no extraction.
    if (!MediaAddress::isSafeMemberName(pack) || !MediaAddress::isSafeMemberName(member)) return {};
    if (!window.storage.OpenResourcePack(pack)) return {};
    return window.storage.extractResourcePackMember(member);
}

QString resolve(PageSurface& window, const MediaAddress& address) {
    switch (address.kind) {
    case MediaAddress::Kind::Web:
        return address.address;
    case MediaAddress::Kind::Pack:
        return packMember(window, address.pack, address.member);
    case MediaAddress::Kind::File:
        return MediaAddress::programFile(window.appFolder.Text(), address.address);
    case MediaAddress::Kind::None:
        break;
    }
    return {};
}

QString fileField(PageSurface& window, const QString& field) {
    if (field.startsWith(QStringLiteral("UPX#"))) {
        // Keeps the text before the first "**qk**", or the whole field when there is none.
        const QString reference = field.section(QStringLiteral("**qk**"), 0, 0);
        const auto parsed = PackReference::parse(reference);
        // A reference that does not parse gives an empty text and is not tried as a file name.
        return parsed ? packMember(window, parsed->packName, parsed->memberName) : QString();
    }
    return MediaAddress::programFile(window.appFolder.Text(), field);
}

} // namespace korvane::MediaSources
