/*
 * Turns a picture file into a small premultiplied image. The file size, the pixel size and the
 * fitted size are checked in that order before read decodes the picture, and a failure at any step
 * returns the Result without a thumbnail.
 */
#include "controls/presentation/ThumbnailDecoder.h"

#include "controls/presentation/GalleryGeometry.h"
#include "graphics/ImageLimits.h"

#include <QFile>
#include <QImageReader>

namespace korvane {

namespace {

// Files beyond this size are not pictures a gallery shows.
constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

} // namespace

ThumbnailDecoder::Result ThumbnailDecoder::decode(const QString& path, int side) {
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return result;
    QImageReader reader(&file);
    reader.setAllocationLimit(int(imaging::kMaxImageBytes / (1024 * 1024)));
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!imaging::imageSizeAllowed(size.width(), size.height())) return result;
    const QSize fitted = GalleryGeometry::fit(size, side);
    if (fitted.isEmpty()) return result;
    // Has to be set before read, which then returns the picture already reduced.
    if (fitted != size) reader.setScaledSize(fitted);
    QImage image = reader.read();
    if (image.isNull()) return result;
    if (image.size() != fitted)
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.thumbnail = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The unscaled size goes along because the gallery's deliver works out the drawn size from it
    // again.
    result.pictureSize = size;
    return result;
}

} // namespace korvane
