/*
 * Builds cursors and window icons from files, trying the icon reader first. Each file is read
 * whole into memory and decoded at a wanted size; a null image stands for failure throughout. For
 * cursors, bytes the icon reader refuses go on to the general picture loader and take their hot
 * spot by the rules for pictures.
 */
#include "toolkit/IconFiles.h"

#include "core/PathResolver.h"
#include "graphics/IconReader.h"
#include "graphics/RasterImage.h"
#include "toolkit/ImageFromRaster.h"
#include "toolkit/PictureLoader.h"

#include <QFile>
#include <QPixmap>

namespace korvane {

namespace {

constexpr qint64 kMaxIconFileBytes = qint64(16) * 1024 * 1024;

QByteArray readIconFile(const QString& path) {
    QFile file(PathResolver::resolve(path));
    // A file that cannot be opened or exceeds 16 MiB gives the same empty array as an empty file,
    // so callers need only handle a failed decode.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxIconFileBytes) return QByteArray();
    return file.readAll();
}

// The entry of the given size decoded by the icon reader, or a null image.
QImage decodeIcon(const QByteArray& bytes, int size, IconReader& parser) {
    // The caller supplies the reader because cursorFromFile still asks it for the file type and
    // hot spots after the decode.
    RasterImage raster;
    if (!parser.load(bytes, size, size, &raster, 0, 0, 32)) return QImage();
    return imageFromRaster(raster);
}

} // namespace

std::optional<QCursor> IconFiles::cursorFromFile(const QString& path) {
    const QByteArray bytes = readIconFile(path);
    IconReader parser;
    const QImage image = decodeIcon(bytes, PictureLoader::kIconSize, parser);
    if (image.isNull()) {
        // Not an icon or cursor file: any other picture serves, with its hot spot at the corner.
        const auto picture = PictureLoader::LoadPictureData(bytes);
        return picture ? cursorFromPicture(*picture) : std::nullopt;
    }
    // An icon stores no hot spot, so the centre serves: (16, 16) for a 32 by 32 image.
    QPoint hotSpot(image.width() / 2, image.height() / 2);
    if (parser.fileType() == 2) {
        hotSpot = QPoint(0, 0);
        // Entries count from 1. The first whose size equals the decoded image's gives the hot
        // spot; with no match the corner stays.
        for (int32_t index = 1; index <= parser.entryCount(); ++index) {
            if (parser.width(index) == image.width() && parser.height(index) == image.height()) {
                hotSpot = QPoint(parser.hotspotX(index), parser.hotspotY(index));
                break;
            }
        }
    }
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

std::optional<QCursor> IconFiles::cursorFromPicture(const Picture& picture) {
    const QImage image = PictureLoader::toImage(picture);
    if (image.isNull()) return std::nullopt;
    const bool centred = picture.Type() == Picture::Icon && !picture.isCursor();
    const QPoint hotSpot = centred ? QPoint(image.width() / 2, image.height() / 2) : QPoint(0, 0);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

QIcon IconFiles::iconFromFile(const QString& path) {
    const QByteArray bytes = readIconFile(path);
    QIcon icon;
    for (const int size : {32, 16}) {
        IconReader parser;
        const QImage image = decodeIcon(bytes, size, parser);
        // A size that fails to decode is left out, so the icon may hold one picture or none.
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace korvane
