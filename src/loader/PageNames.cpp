#include "loader/PageNames.h"

#include "core/PathResolver.h"
#include "loader/ElementSteps.h"
#include "runtime/PageWindow.h"
#include "storage/ListFileReader.h"
#include "toolkit/PictureLoader.h"

#include <QFileInfo>

namespace korvane::PageNames {

void loadpageslist(PageWindow& window) {
    const QString path =
        PathResolver::resolve(window.pat.Text() + QStringLiteral("\\data\\pageslist.pge"));
    if (!QFileInfo(path).isFile()) return;
    ListFileReader::LoadLineListFile(path, window.pageslist);
}

void Picpath(PageWindow& window, Image& element) {
    const QString member = ElementSteps::pageText(window) + u'p' +
                           QString::number(element.Index()) + QStringLiteral(".pic");
    ElementSteps::withMember(window, member, [&](const QString& path) {
        if (const auto picture = PictureLoader::LoadPicture(path)) element.setPicture(*picture);
    });
}

} // namespace korvane::PageNames
