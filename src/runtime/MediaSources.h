#pragma once

#include "controls/media/MediaAddress.h"

#include <QString>

namespace korvane {

class PageSurface;

// The path or address a media object of the page loads: a web address as it stands, a member
// of a resource pack extracted into the extraction folder, or a file of the program folder.
// Outside names never leave their folders: a pack or member name with a separator or "..", or
// a relative file that climbs out of the program folder, gives "" (nothing to load).
namespace MediaSources {

QString resolve(PageSurface& window, const MediaAddress& address);
// A document or movie field: a pack reference when it starts with "UPX#" (anything after
// "**qk**" ignored), else a file relative to the program folder.
QString fileField(PageSurface& window, const QString& field);
// A pack reference's member, extracted; "" when a name is unsafe or the member is missing.
QString packMember(PageSurface& window, const QString& pack, const QString& member);

} // namespace MediaSources
} // namespace korvane
