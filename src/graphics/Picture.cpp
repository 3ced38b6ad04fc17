/*
 * Builds pictures from Qt images and reports their size in pixels and in HIMETRIC units. Both
 * factories return a picture of kind None when they get nothing but null images, so a picture they
 * mark Bitmap or Icon holds at least one image. The HIMETRIC size is worked out from the pixel
 * size on each call.
 */
#include "graphics/Picture.h"

#include "core/Conversions.h"

namespace korvane {

namespace {
constexpr double kTwipsPerPixel = 15.0;
constexpr double kHimetricPerInch = 2540.0;
constexpr double kTwipsPerInch = 1440.0;
} // namespace

Picture Picture::fromBitmap(QImage image) {
    Picture picture;
    if (image.isNull()) return picture;
    picture.m_kind = Bitmap;
    picture.m_image = std::move(image);
    return picture;
}

Picture Picture::fromIcon(QImage colour, QImage mask, bool isCursor) {
    Picture picture;
    if (colour.isNull() && mask.isNull()) return picture;
    picture.m_kind = Icon;
    picture.m_image = std::move(colour);
    picture.m_mask = std::move(mask);
    picture.m_cursor = isCursor;
    return picture;
}

int32_t Picture::pixelWidth() const {
    return m_image.isNull() ? m_mask.width() : m_image.width();
}

int32_t Picture::pixelHeight() const {
    // Without a colour image the mask stacks two halves, so a mask of 64 rows reports a height of
    // 32.
    return m_image.isNull() ? m_mask.height() / 2 : m_image.height();
}

int32_t Picture::Width() const {
    return PixelsToHimetric(pixelWidth());
}
int32_t Picture::Height() const {
    return PixelsToHimetric(pixelHeight());
}

int32_t Picture::HimetricToPixels(int32_t himetric) {
    const double pixels = double(himetric) * kTwipsPerInch / kHimetricPerInch / kTwipsPerPixel;
    return int32_t(conv::roundHalfEven(pixels));
}

int32_t Picture::PixelsToHimetric(int32_t pixels) {
    // One pixel is 26.46 units and gives 26; ten pixels give 265, not 260, so convert totals
    // rather than adding up converted parts.
    const double himetric = double(pixels) * kTwipsPerPixel * kHimetricPerInch / kTwipsPerInch;
    return int32_t(conv::roundHalfEven(himetric));
}

} // namespace korvane
