#include "platform/forms/PictureLoader.h"

#include "imaging/c32bppDIB.h"
#include "imaging/cICOparser.h"
#include "platform/PathResolver.h"
#include "platform/forms/DibImage.h"

#include <QFile>

namespace korvane {

namespace {

// Files beyond this size are not pictures a page shows; refusing them keeps a stray file from
// being read whole into memory.
constexpr qint64 kMaxPictureFileBytes = qint64(256) * 1024 * 1024;

} // namespace

std::optional<StdPicture> PictureLoader::LoadPicture(const QString& path) {
    if (path.isEmpty()) return StdPicture();
    QFile file(PathResolver::resolve(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes) return std::nullopt;
    return LoadPictureData(file.readAll());
}

std::optional<StdPicture> PictureLoader::LoadPictureData(const QByteArray& bytes) {
    QByteArray stream = bytes;
    c32bppDIB dib;
    if (!dib.LoadPicture_Stream(stream, kIconSize, kIconSize)) return std::nullopt;
    QImage image = imageFromDib(dib);
    if (image.isNull()) return std::nullopt;
    cICOparser directory;
    if (directory.LoadStream(bytes, 0, 0, nullptr, 0, 0, 32, 0))
        return StdPicture::fromIcon(std::move(image), QImage(), directory.FileType() == 2);
    return StdPicture::fromBitmap(std::move(image));
}

QImage PictureLoader::toImage(const StdPicture& picture) {
    switch (picture.Type()) {
    case StdPicture::Bitmap:
        return picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    case StdPicture::Icon: {
        if (picture.mask().isNull())
            return picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // An icon with an AND mask: the engine's icon reader applies it.
        c32bppDIB dib;
        if (!cICOparser().ConvertstdPicTo32bpp(picture, dib)) return QImage();
        return imageFromDib(dib);
    }
    default:
        return QImage();
    }
}

} // namespace korvane
