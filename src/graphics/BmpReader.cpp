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

bool BmpReader::LoadStream(const QByteArray& inStream, RasterImage& cHost, int32_t streamOffset,
                           int32_t streamLength) {
    const auto view = ByteView::ofRange(inStream, streamOffset, streamLength);
    if (!view || !recognises(*view)) return false;
    const int64_t bitsPerPixel = view->u16(28);
    const int64_t width = view->i32(18);
    const int64_t height = view->i32(22);
    const int64_t pixelOffset = view->u32(10);
    const uint32_t compression = view->u32(30);
    if (view->overrun() || width < 1 || height == 0) return false;
    const int64_t rows = height < 0 ? -height : height;

    // The rows must lie inside the data for the direct copy; otherwise the platform decides.
    const int64_t rowBytes = ImageReaderSupport::ScanLineWidth(bitsPerPixel, width);
    const bool rowsFit = rowBytes > 0 && rows <= (int64_t(view->size()) - pixelOffset) / rowBytes &&
                         pixelOffset <= int64_t(view->size());
    if (rowsFit && bitsPerPixel == 32 && compression == 0) {
        if (!cHost.InitializeDIB(int32_t(width), int32_t(rows))) return false;
        const uint8_t* source = view->data() + pixelOffset;
        uint8_t* pixels = cHost.BitsPointer();
        if (height < 0) {
            for (int64_t i = 0; i < rows; ++i)
                std::memcpy(pixels + i * rowBytes, source + (rows - 1 - i) * rowBytes,
                            size_t(rowBytes));
        } else {
            std::memcpy(pixels, source, size_t(rowBytes * rows));
        }
        bool hasAlpha = false;
        int32_t type = 0;
        ImageReaderSupport::ValidateAlphaChannel(pixels, rowBytes, rows, true, hasAlpha, type);
        cHost.SetAlpha(hasAlpha);
        cHost.SetImageType(type);
        return true;
    }
    if (cHost.Handle() != 0) return false;
    const auto picture = ImageReaderSupport::ArrayToPicture(view->data(), int64_t(view->size()));
    return picture && ConvertstdPicTo32bpp(picture.get(), nullptr, cHost);
}

bool BmpReader::ConvertstdPicTo32bpp(const Picture* stdPic, const QImage* Handle,
                                     RasterImage& cHost) {
    const QImage* source = stdPic != nullptr ? &stdPic->image() : Handle;
    if (stdPic != nullptr && stdPic->Type() != Picture::Bitmap)
        return false; // metafiles have no pixels here, icons have their own conversion
    if (source == nullptr || source->isNull()) return false;
    if (!cHost.InitializeDIB(source->width(), source->height())) return false;

    // A 32-bit bitmap handle keeps its alpha bytes for the analysis; everything else is opaque.
    const bool keepsAlpha = stdPic == nullptr && source->depth() == 32;
    QImage pixels;
    if (keepsAlpha)
        pixels = source->format() == QImage::Format_RGB32 ||
                         source->format() == QImage::Format_ARGB32 ||
                         source->format() == QImage::Format_ARGB32_Premultiplied
                     ? *source
                     : source->convertToFormat(QImage::Format_ARGB32);
    else
        pixels = source->convertToFormat(QImage::Format_RGB32);
    copyRowsBottomUp(pixels, cHost);

    bool hasAlpha = false;
    int32_t type = keepsAlpha ? 0 : -1;
    ImageReaderSupport::ValidateAlphaChannel(cHost.BitsPointer(), cHost.scanWidth(), cHost.Height(),
                                             true, hasAlpha, type);
    cHost.SetAlpha(hasAlpha);
    cHost.SetImageType(type);
    return true;
}

} // namespace korvane
