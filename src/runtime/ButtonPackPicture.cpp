/*
 * Loads a picture out of a button pack, an archive kept inside the project archive. The pack is
 * extracted and opened first, then the picture is extracted from it, and both copies can be
 * discarded afterwards. The window's storage holds the opened pack between these steps.
 */
#include "runtime/ButtonPackPicture.h"

#include "controls/pictures/AlphaPicture.h"
#include "runtime/PageSurface.h"
#include "storage/FileDiscard.h"

#include <QFile>

namespace korvane::ButtonPackPicture {

namespace {

// Extraction can report a missing member by a marker as well as by an empty path, so both are
// tested.
bool found(const QString& path) {
    return !path.isEmpty() && path != ProjectStorage::kMissingMember;
}

// Extracts the pack and opens it; its copy's path, or no path when it is missing.
QString openPack(PageSurface& window, const QString& packMember) {
    const QString pack = window.storage.extractProjectMember(packMember);
    if (!found(pack)) return QString();
    window.storage.OpenButtonPack(pack);
    return pack;
}

} // namespace

QString defaultMember(const PageSurface& window, const QString& indexText) {
    return window.pageNumber.Text() + QStringLiteral("aap") + indexText + QStringLiteral(".pic");
}

bool load(PageSurface& window, AlphaPicture& picture, const QString& packMember,
          const QString& pictureName, bool deleteCopies) {
    const QString pack = openPack(window, packMember);
    if (pack.isEmpty()) return false;
    const QString path = window.storage.extractButtonPackMember(pictureName);
    const bool loaded = found(path) && picture.LoadImage_FromFile(path);
    // Runs after the load has read the file, and also when the picture was missing or failed to
    // load, so the pack's copy is discarded either way.
    if (deleteCopies) {
        if (found(path)) FileDiscard::shared().discard(path);
        FileDiscard::shared().discard(pack);
    }
    return loaded;
}

void deleteCopies(PageSurface& window, const QString& packMember, const QString& pictureName) {
    const QString pack = openPack(window, packMember);
    if (pack.isEmpty()) return;
    // Extracting again yields the paths to discard, so callers need not remember them.
    const QString path = window.storage.extractButtonPackMember(pictureName);
    if (found(path)) FileDiscard::shared().discard(path);
    FileDiscard::shared().discard(pack);
}

} // namespace korvane::ButtonPackPicture
