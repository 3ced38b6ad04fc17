/*
 * Fills the page names list and a picture element, changing each only when there is something to
 * load. The names come from a plain file in the application folder, the picture from the member
 * that PictureMembers names.
 */
#include "loader/PageNames.h"

#include "core/PathResolver.h"
#include "loader/ElementSteps.h"
#include "loader/PictureMembers.h"
#include "runtime/PageSurface.h"
#include "storage/ListFileReader.h"
#include "toolkit/PictureLoader.h"

#include <QFileInfo>

namespace korvane::PageNames {

void loadPageNames(PageSurface& window) {
    const QString path =
        PathResolver::resolve(window.appFolder.Text() + QStringLiteral("\\data\\pageslist.pge"));
    if (!QFileInfo(path).isFile()) return;
    ListFileReader::LoadLineListFile(path, window.pageNames);
}

void loadObjectPicture(PageSurface& window, Image& element) {
    const QString member = PictureMembers::objectPicture(window, element.Index());
    // The picture arrives as bytes, perhaps already decoded, or as a file path; a load that yields
    // none leaves the element alone.
    ElementSteps::withMemberPicture(
        window, member,
        [&](const QByteArray& bytes, const DecodedPicture* decoded) {
            if (const auto picture = PictureLoader::LoadPictureData(bytes, decoded))
                element.setPicture(*picture);
        },
        [&](const QString& path) {
            if (const auto picture = PictureLoader::LoadPicture(path)) element.setPicture(*picture);
        });
}

} // namespace korvane::PageNames
