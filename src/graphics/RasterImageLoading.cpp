// Loading of the image object: the entry points for files, byte arrays, picture objects and the
// clipboard, the load that offers the data to the table of readers, and the kept bytes of the
// source file.
#include "graphics/RasterImage.h"

#include "core/PathResolver.h"
#include "graphics/BmpReader.h"
#include "graphics/ByteView.h"
#include "graphics/DecodedPicture.h"
#include "graphics/IconReader.h"
#include "graphics/ImageFormatReader.h"
#include "graphics/ImageLoad.h"
#include "graphics/Picture.h"
#include "graphics/QtImageBridge.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <climits>

namespace korvane {

namespace {

// Fewer bytes than this cannot hold any picture the readers take; they are refused before the
// image is touched.
constexpr int64_t kMinimumPictureBytes = 57;

// The colour count listed for an icon entry of this depth.
int32_t iconColourCount(int32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 4:
        return 16;
    case 8:
        return 256;
    case 24:
        return int32_t(0xFF000000u);
    default:
        return bitsPerPixel < 24 ? 0xFFFF00 : -1;
    }
}

bool isIconType(int32_t type) {
    return type == 3 || type == 5 || type == 8 || type == 11 || type == 12;
}

} // namespace

bool RasterImage::loadFile(const QString& fileName, int32_t iconWidth, int32_t iconHeight,
                           bool keepSourceBytes, int32_t iconBitDepth) {
    QFile file(PathResolver::resolve(fileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Sizes beyond the 32-bit range are refused like short files: the readers count in 32 bits.
    const qint64 size = file.size();
    if (size < kMinimumPictureBytes || size > INT32_MAX) return false;
    ImageLoad load(file, fileName, {iconWidth, iconHeight, iconBitDepth});
    return loadFrom(load, keepSourceBytes);
}

bool RasterImage::loadStream(QByteArray& bytes, int32_t iconWidth, int32_t iconHeight,
                             int32_t start, int32_t length, bool keepSourceBytes,
                             int32_t iconBitDepth) {
    if (bytes.isEmpty()) return false;
    if (start < 0) start = 0;
    if (length == 0) length = int32_t(qMin<qsizetype>(bytes.size() - start, INT32_MAX));
    // A range that leaves the array is refused here, so no reader is handed one.
    if (length < kMinimumPictureBytes || start >= bytes.size() ||
        int64_t(start) + length > bytes.size())
        return false;
    ImageLoad load(bytes, start, length, {iconWidth, iconHeight, iconBitDepth});
    return loadFrom(load, keepSourceBytes);
}

bool RasterImage::loadFrom(ImageLoad& load, bool keepSourceBytes) {
    clear();
    // The first reader that recognises the data and takes it ends the search.
    const ByteView head = load.head();
    for (const ImageFormatReader& reader : ImageFormatReader::table())
        if (reader.recognises(head) && reader.read(load, *this)) break;

    if (!hasImage() && bridgeEnabled()) {
        // The decoder for other formats reads the file itself when no reader needed its bytes.
        if (load.file() != nullptr && !load.bytesRead())
            QtImageBridge().load(load.fileName(), QByteArray(), *this, m_bridgeToken);
        else
            QtImageBridge().load(QString(), load.data(), *this, m_bridgeToken);
        // A picture the bridge decoded keeps its source bytes as they are, so that loading
        // the kept bytes again decodes the same picture.
    }

    if (!hasImage()) return false;
    if (keepSourceBytes) m_originalBytes = load.bytes();
    return true;
}

bool RasterImage::loadDecoded(const DecodedPicture& picture, const QByteArray& bytes,
                              bool keepSourceBytes) {
    const RasterImage& source = picture.image();
    if (!source.hasImage() || (picture.madeByBridge() && !bridgeEnabled())) return false;
    // Made as a reader makes its image, so that the image's own settings (its kept drawing
    // context) apply as after a load.
    if (!createUnfilled(source.m_width, source.m_height)) return false;
    std::copy(source.m_pixels.begin(), source.m_pixels.end(), m_pixels.begin());
    m_hasAlpha = source.m_hasAlpha;
    m_imageType = source.m_imageType;
    if (keepSourceBytes) m_originalBytes = bytes;
    return true;
}

bool RasterImage::loadPicture(const Picture* picture) {
    clear();
    if (picture == nullptr) return false;
    switch (picture->Type()) {
    case Picture::Icon:
        return IconReader().convertPicture(*picture, *this);
    case Picture::Bitmap:
        // A bitmap picture converts as its bitmap would: a 32-bit bitmap keeps its alpha.
        return BmpReader().convertBitmap(picture->image(), *this);
    case Picture::None:
        return false;
    default:
        return BmpReader().convertPicture(*picture, *this);
    }
}

bool RasterImage::loadClipboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return false;
    const Picture picture = Picture::fromBitmap(image);
    return loadPicture(&picture);
}

bool RasterImage::reloadOriginalBytes(int32_t iconWidth, int32_t iconHeight, int32_t iconBitDepth) {
    if (m_originalBytes.isEmpty()) return false;
    QByteArray copy = m_originalBytes;
    return loadStream(copy, iconWidth, iconHeight, 0, 0, true, iconBitDepth);
}

bool RasterImage::copyOriginalBytes(QByteArray& out) const {
    out = m_originalBytes;
    return !m_originalBytes.isEmpty();
}

int32_t RasterImage::sourceIconSizes(std::vector<std::array<int32_t, 4>>& sizes) const {
    if (!hasImage() || !isIconType(m_imageType)) return 0;
    if (m_originalBytes.isEmpty()) {
        sizes = {{m_width, m_height, 32, -1}};
        return 1;
    }
    IconReader reader;
    if (!reader.load(m_originalBytes, 32, 32, nullptr, 0, int32_t(m_originalBytes.size()), 32))
        return 0;
    const int32_t count = reader.entryCount();
    sizes.clear();
    for (int32_t i = 1; i <= count; ++i)
        sizes.push_back({reader.width(i), reader.height(i), reader.bitDepth(i),
                         iconColourCount(reader.bitDepth(i))});
    return count;
}

} // namespace korvane
