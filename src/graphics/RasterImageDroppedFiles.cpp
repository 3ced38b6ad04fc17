// The file names of a drop or of the clipboard, taken from their URI list, so names in any
// script arrive whole.
#include "graphics/RasterImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace korvane {

bool RasterImage::droppedFileNames(const QMimeData* data, QStringList& fileNames) {
    if (data == nullptr || !data->hasUrls()) return false;
    QStringList names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) names.append(url.toLocalFile());
    fileNames = names;
    return true;
}

int32_t RasterImage::pastedFileNames(QStringList& fileNames) {
    // The clipboard exists only inside a graphical application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return 0;
    QStringList names;
    if (!droppedFileNames(QGuiApplication::clipboard()->mimeData(), names)) return 0;
    fileNames = names;
    return int32_t(names.size());
}

} // namespace korvane
