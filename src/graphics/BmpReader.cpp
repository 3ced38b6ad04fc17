/*
 * Turns BMP data or a Qt image into rows stored from the bottom up in a RasterImage. load() copies
 * 32-bit uncompressed rows itself and hands other bitmaps to the picture loader, whose result
 * comes back through convertPicture(); that and convertBitmap() both end in convert(). On either
 * path the alpha bytes are analysed once the pixels are in place, and the result sets the image's
 * alpha flag and type.
 */
#include "graphics/BmpReader.h"

#include "graphics/ByteView.h"
#include "graphics/ImageReaderSupport.h"
#include "graphics/Picture.h"
#include "graphics/PixelRows.h"
#include "graphics/RasterImage.h"

#include <QImage>

#include <cstring>

namespace korvane {

namespace {

constexpr uint16_t kSignatureBM = 0x4D42;

} // namespace

bool BmpReader::recognises(const ByteView& head) {
    return head.has(0, 2) && head.u16(0) == kSignatureBM;
}

bool BmpReader::load(const QByteArray& bytes, RasterImage& image, int32_t offset, int32_t length) {
    const auto view = ByteView::ofRange(bytes, offset, length);
    if (!view || !recognises(*view)) return false;
    // The header fields are read without a check on each: in data shorter than 34 bytes at least
    // one read gives 0 and marks the view, and the overrun test below catches that once for them
    // all.
    const int64_t bitsPerPixel = view->u16(28);
    const int64_t width = view->i32(18);
    const int64_t height = view->i32(22);
    const int64_t pixelOffset = view->u32(10);
    const uint32_t compression = view->u32(30);
    if (view->overrun() || width < 1 || height == 0) return false;
    // Held in 64 bits, so even the most negative 32-bit height can be negated.
    const int64_t rows = height < 0 ? -height : height;

    // The rows must lie inside the data for the direct copy; otherwise the platform decides.
    const int64_t rowBytes = ImageReaderSupport::bitmapRowBytes(bitsPerPixel, width);
    // Dividing the remaining bytes by the row size avoids a product that could overflow. With
    // pixels at offset 54, 100 rows of 400 bytes need a view of at least 40054 bytes.
    const bool rowsFit = rowBytes > 0 && rows <= (int64_t(view->size()) - pixelOffset) / rowBytes &&
                         pixelOffset <= int64_t(view->size());
    if (rowsFit && bitsPerPixel == 32 && compression == 0) {
        if (!image.create(int32_t(width), int32_t(rows))) return false;
        const uint8_t* source = view->data() + pixelOffset;
        uint8_t* pixels = image.bits();
        // A negative height means that the file's rows run from the top, so they are copied in
        // reverse; otherwise they already have the image's order.
        if (height < 0) {
            for (int64_t i = 0; i < rows; ++i)
                std::memcpy(pixels + i * rowBytes, source + (rows - 1 - i) * rowBytes,
                            size_t(rowBytes));
        } else {
            std::memcpy(pixels, source, size_t(rowBytes * rows));
        }
        bool hasAlpha = false;
        int32_t type = 0;
        ImageReaderSupport::analyzeAlpha(pixels, rowBytes, rows, true, hasAlpha, type);
        image.setHasAlpha(hasAlpha);
        image.setImageType(type);
        return true;
    }
    // The picture loader is tried just when hasImage() is false; otherwise load() fails here.
    if (image.hasImage()) return false;
    const auto picture = ImageReaderSupport::pictureFromBytes(view->data(), int64_t(view->size()));
    return picture && convertPicture(*picture, image);
}

bool BmpReader::convertBitmap(const QImage& bitmap, RasterImage& image) {
    return convert(bitmap, bitmap.depth() == 32, image);
}

bool BmpReader::convertPicture(const Picture& picture, RasterImage& image) {
    // Metafiles have no pixels here, and icons have their own conversion.
    if (picture.Type() != Picture::Bitmap) return false;
    // A bitmap keeps only the transparency of the pixels its data never reached.
    return convert(picture.image(), picture.image().format() == QImage::Format_ARGB32_Premultiplied,
                   image);
}

bool BmpReader::convert(const QImage& source, bool keepsAlpha, RasterImage& image) {
    if (source.isNull()) return false;
    if (!image.create(source.width(), source.height())) return false;

    // Kept alpha bytes go to the analysis; everything else is opaque.
    QImage pixels;
    if (keepsAlpha)
        pixels = source.format() == QImage::Format_RGB32 ||
                         source.format() == QImage::Format_ARGB32 ||
                         source.format() == QImage::Format_ARGB32_Premultiplied
                     ? source
                     : source.convertToFormat(QImage::Format_ARGB32);
    else
        pixels = source.convertToFormat(QImage::Format_RGB32);
    copyRowsBottomUp(pixels, image);

    bool hasAlpha = false;
    int32_t type = keepsAlpha ? 0 : -1;
    ImageReaderSupport::analyzeAlpha(image.bits(), image.rowBytes(), image.height(), true, hasAlpha,
                                     type);
    image.setHasAlpha(hasAlpha);
    image.setImageType(type);
    return true;
}

} // namespace korvane
