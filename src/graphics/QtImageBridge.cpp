#include "graphics/QtImageBridge.h"

#include "core/PathResolver.h"
#include "graphics/ImageLimits.h"
#include "graphics/ImagingCapabilities.h"
#include "graphics/MetafileReader.h"
#include "graphics/PixelRows.h"
#include "graphics/RasterImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <atomic>

namespace korvane {

namespace {

// The formats the engine reads with its own readers; the bridge refuses them.
bool isEngineFormat(const QByteArray& format) {
    const QByteArray f = format.toLower();
    return f == "png" || f == "gif" || f == "ico" || f == "cur" || f == "bmp" || f == "dib";
}

// Metafiles are drawn by the engine's own record players; Qt has no decoder for them. A file
// is read only when its first bytes are a metafile's and it is within the players' limit.
bool loadMetafile(const QString& fileName, const QByteArray& bytes, RasterImage& image) {
    if (fileName.isEmpty())
        return MetafileReader::recognises(bytes) && MetafileReader::load(bytes, image);
    QFile file(PathResolver::resolve(fileName));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MetafileReader::kMaxInputBytes)
        return false;
    const QByteArray head = file.read(128);
    if (!MetafileReader::recognises(head)) return false;
    file.seek(0);
    const QByteArray whole = file.readAll();
    return MetafileReader::recognises(whole) && MetafileReader::load(whole, image);
}

} // namespace

bool QtImageBridge::start(int32_t& token) {
    static std::atomic<int32_t> lastToken{0};
    if (!ImagingCapabilities::current().bridgePresent) {
        token = 0;
        return false;
    }
    int32_t next = ++lastToken;
    if (next == 0) next = ++lastToken;
    token = next;
    return true;
}

bool QtImageBridge::isAvailable() {
    int32_t token = 0;
    return start(token);
}

bool QtImageBridge::load(const QString& fileName, const QByteArray& bytes, RasterImage& image,
                         int32_t token) {
    if (token == 0 && !start(token)) return false;
    if (loadMetafile(fileName, bytes, image)) return true;

    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader;
    if (!fileName.isEmpty()) {
        reader.setFileName(PathResolver::resolve(fileName));
    } else {
        if (data.isEmpty()) return false;
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(int(imaging::kMaxImageBytes / (1024 * 1024)));
    if (!reader.canRead() || isEngineFormat(reader.format())) return false;
    const QSize announced = reader.size();
    if (announced.isValid() && !imaging::imageSizeAllowed(announced.width(), announced.height()))
        return false;
    QImage decoded;
    if (!reader.read(&decoded) || !imaging::imageSizeAllowed(decoded.width(), decoded.height()))
        return false;

    // Only a true 32-bit format with alpha counts as having alpha, not an indexed picture with
    // a transparent entry.
    const bool alpha = decoded.hasAlphaChannel() && decoded.depth() >= 16 &&
                       decoded.format() != QImage::Format_Indexed8;
    decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!image.create(decoded.width(), decoded.height())) return false;
    copyRowsBottomUp(decoded, image);
    image.setHasAlpha(alpha);
    image.setImageType(10);
    return true;
}

} // namespace korvane
