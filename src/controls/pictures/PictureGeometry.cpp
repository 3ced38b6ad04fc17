/*
 * Pure arithmetic without state: imageScales() picks the drawn size, letting diagonal() stand in
 * for the sides when the picture turns, and layout() centres that size in the control. Ratios are
 * held as float and brought back to whole pixels by nearest().
 */
#include "controls/pictures/PictureGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

int32_t PictureGeometry::normaliseOpacity(int32_t value) {
    if (value == 0) return 0;
    // std::abs of this value would overflow, so it is answered first. Otherwise 250 gives 50, -30
    // gives 30 and 200 gives 100.
    if (value == std::numeric_limits<int32_t>::min()) return 100;
    const int32_t remainder = std::abs(value) % 100;
    return remainder == 0 ? 100 : remainder;
}

int32_t PictureGeometry::normaliseRotation(int32_t degrees) {
    return degrees % 360;
}

int32_t PictureGeometry::nearest(double value) {
    // Written so that NaN fails too; it and values beyond 32 bits give 0, as the cast would be
    // undefined for them. 2.5 gives 2 and 3.5 gives 4.
    if (!(value > -2147483648.0 && value < 2147483647.0)) return 0;
    return int32_t(std::nearbyint(value));
}

int32_t PictureGeometry::diagonal(int32_t width, int32_t height) {
    return nearest(std::sqrt(double(width) * width + double(height) * height));
}

QSize PictureGeometry::imageScales(QSize imageSize, int32_t method, QSize desired, bool rotated,
                                   QSize customSize) {
    const int32_t w = imageSize.width();
    const int32_t h = imageSize.height();
    if (w < 1 || h < 1) return {};
    method = std::clamp(method, 0, 4);
    if (method == Custom) return customSize;
    int32_t dw = desired.width();
    int32_t dh = desired.height();
    if (method == ActualSize) return imageSize;
    if (!rotated) {
        if (method == Stretch) return {dw, dh};
        const float rx = float(dw) / float(w);
        const float ry = float(dh) / float(h);
        // The smaller ratio wins: 400 x 200 in 100 x 100 has 0.25 and 0.5, so it is drawn 100 x
        // 50.
        float r = ry < rx ? ry : rx;
        if (method == FitNoEnlarge && r > 1) r = 1;
        return {nearest(double(r) * w), nearest(double(r) * h)};
    }
    const int32_t d = diagonal(w, h);
    const float fx = float(w) / float(d);
    const float fy = float(h) / float(d);
    if (method == Stretch) return {nearest(double(fx) * dw), nearest(double(fy) * dh)};
    // Example for Fit: 300 x 400 has d = 500, fx = 0.6 and fy = 0.8; a 200 x 250 space gives m =
    // 200 and 120 x 160, whose diagonal is 200.
    const int32_t m = dh < dw ? dh : dw;
    QSize result(nearest(double(fx) * m), nearest(double(fy) * m));
    if (method == FitNoEnlarge && (result.width() > w || result.height() > h)) result = imageSize;
    return result;
}

PictureGeometry::Layout PictureGeometry::layout(QSize imageSize, int32_t method, QSize controlSize,
                                                bool rotated, QSize customSize) {
    Layout out;
    const int32_t cw = controlSize.width();
    const int32_t ch = controlSize.height();
    out.drawn = imageScales(imageSize, method, controlSize, rotated, customSize);
    // Integer division truncates toward zero, as the centring rule asks.
    const auto centred = [&](QSize size) {
        return QPoint((cw - size.width()) / 2, (ch - size.height()) / 2);
    };
    if (rotated) {
        out.rotatedSide = diagonal(out.drawn.width(), out.drawn.height());
        if (method == Custom) {
            const QPoint at = centred(out.drawn);
            out.origin = {std::max(0, at.x()), std::max(0, at.y())};
        } else {
            // This may be negative: a 300 x 400 picture at its own size in a 200 x 200 control has
            // side 500 and origin (-150, -150), overhanging evenly. The other cases stop at 0.
            out.origin = centred({out.rotatedSide, out.rotatedSide});
        }
        out.actualSize = false;
    } else {
        const QPoint at = centred(out.drawn);
        out.origin = {std::max(0, at.x()), std::max(0, at.y())};
        out.actualSize = out.drawn == imageSize && !imageSize.isEmpty();
    }
    return out;
}

} // namespace korvane
