#pragma once

#include <QString>

namespace korvane {

class AlphaPicture;
class PageSurface;

// The pictures of a picture button's pack: a member of the project archive that is itself an
// archive holding "normal.png", "over.png" and "down.png" (names compared exactly).
namespace ButtonPackPicture {

// The pack member of an alpha picture: <page> "aap" <index> ".pic".
QString defaultMember(const PageSurface& window, const QString& indexText);

// Extracts the pack and the picture from it and loads the picture into the element. With
// deleteCopies the extracted picture and pack are deleted afterwards; otherwise they stay in the
// extraction folder. False when the pack, the picture or the load fails.
bool load(PageSurface& window, AlphaPicture& picture, const QString& packMember,
          const QString& pictureName, bool deleteCopies);

// Deletes the extracted copies of a pack's picture and of the pack, found by extracting them
// once more. Nothing happens when either is missing.
void deleteCopies(PageSurface& window, const QString& packMember, const QString& pictureName);

} // namespace ButtonPackPicture
} // namespace korvane
