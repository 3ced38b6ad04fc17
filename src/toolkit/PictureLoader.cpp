/*
 * Turns file or memory bytes into a Picture, and a Picture back into drawable pixels. LoadPicture
 * reads the file and passes its bytes to LoadPictureData, which chooses between icon and bitmap
 * from the content, not the file name.
 */
#include "toolkit/PictureLoader.h"

#include "core/PathResolver.h"
#include "graphics/IconReader.h"
#include "graphics/RasterImage.h"
#include "toolkit/ImageFromRaster.h"

#include <QFile>

namespace korvane {

namespace {

// Files beyond this size are not pictures a page shows; refusing them keeps a stray file from
// being read whole into memory.
constexpr qint64 kMaxPictureFileBytes = qint64(256) * 1024 * 1024;

} // namespace

std::optional<Picture> PictureLoader::LoadPicture(const QString& path) {
    if (path.isEmpty()) return Picture();
    QFile file(PathResolver::resolve(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes) return std::nullopt;
    return LoadPictureData(file.readAll());
}

std::optional<Picture> PictureLoader::LoadPictureData(const QByteArray& bytes,
                                                      const DecodedPicture* decoded) {
    // loadStream gets its own copy, so bytes stays as given for the icon directory read below.
    QByteArray stream = bytes;
    RasterImage raster;
    // Decoded pixels are tried first; when there are none or loadDecoded fails, the bytes are
    // decoded instead.
    if ((decoded == nullptr || !raster.loadDecoded(*decoded, bytes, false)) &&
        !raster.loadStream(stream, kIconSize, kIconSize))
        return std::nullopt;
    QImage image = imageFromRaster(raster);
    if (image.isNull()) return std::nullopt;
    IconReader directory;
    // The pixels are already decoded by now; this read tells icon and cursor data from the rest,
    // and file type 2 marks a cursor.
    if (directory.load(bytes, 0, 0, nullptr, 0, 0, 32))
        return Picture::fromIcon(std::move(image), QImage(), directory.fileType() == 2);
    Picture picture = Picture::fromBitmap(std::move(image));
    picture.setMetafileSource(raster.metafileSource());
    return picture;
}

QImage PictureLoader::toImage(const Picture& picture) {
    switch (picture.Type()) {
    case Picture::Bitmap:
        return picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    case Picture::Icon: {
        if (picture.mask().isNull())
            return picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // An icon with an AND mask: the engine's icon reader applies it.
        RasterImage raster;
        if (!IconReader().convertPicture(picture, raster)) return QImage();
        return imageFromRaster(raster);
    }
    default:
        return QImage();
    }
}

} // namespace korvane
