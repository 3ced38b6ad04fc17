// Turned drawing: the bridge first, else the engine samples the turned picture itself.
#include "imaging/BilinearSample.h"
#include "imaging/PixelBlock.h"
#include "imaging/PixelView.h"
#include "imaging/c32bppDIB.h"
#include "imaging/cGDIPlus.h"
#include "platform/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvane {

namespace {

// The part of the square's rows that the turned area covers.
struct SampleArea {
    double left, right, bottom, top; // SrcX <= xs < right, b0 <= ys < top
    int32_t lastCol, lastRow;
};

// Sample positions inside the area are never negative, so truncation rounds them down.
void sampleNearest(const PixelView& src, double xs, double ys, uint8_t* out) {
    std::memcpy(out, src.at(int32_t(xs), int32_t(ys)), 4);
}

void sampleBilinear(const PixelView& src, const SampleArea& area, double xs, double ys,
                    uint8_t* out) {
    const int32_t ix = int32_t(xs), iy = int32_t(ys);
    // In the last column or row the weight is zero and the neighbour is the pixel itself, so
    // nothing outside the area is read. With lastCol 9, xs 9.6 takes column 9 alone.
    const double fx = ix >= area.lastCol ? 0.0 : xs - ix;
    const double fy = iy >= area.lastRow ? 0.0 : ys - iy;
    const uint8_t* p00 = src.at(ix, iy);
    const uint8_t* p10 = ix >= area.lastCol ? p00 : p00 + 4;
    const int64_t up = iy >= area.lastRow ? 0 : int64_t(src.width) * 4;
    // The four weights add up to 1: fx 0.25 and fy 0.5 give 0.375, 0.125, 0.375 and 0.125.
    bilinearSample(p00, p10, p00 + up, p10 + up, (1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy,
                   fx * fy, out);
}

} // namespace

// When the bridge declines, each pixel of a transparent square is traced back to a source
// position, which leaves no holes in the turned picture. Render then draws that square unturned.
bool c32bppDIB::RenderRotated(DeviceContext* destinationDC, float Angle, int32_t DestX,
                              int32_t DestY, int32_t DestWidth, int32_t DestHeight, int32_t SrcX,
                              int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t Opacity,
                              c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment) {
    if (isGDIplusEnabled() &&
        cGDIPlus().RenderGDIplus(*this, destinationDC, Angle, Opacity, DestX, DestY, DestWidth,
                                 DestHeight, SrcX, SrcY, SrcWidth, SrcHeight, m_highQuality,
                                 grayScale, m_gdiToken, LightAdjustment))
        return true;
    if (m_pixels.empty() || DestWidth == 0 || DestHeight == 0 || SrcWidth < 1 || SrcHeight < 1 ||
        !std::isfinite(Angle))
        return false;

    // A negative size extends left or up from the given point: DestX 100 with DestWidth -40 starts
    // at 60. This has to precede MirrorPixels, which makes the sizes positive.
    int64_t dx = DestX, dy = DestY;
    if (DestWidth < 0) dx += DestWidth;
    if (DestHeight < 0) dy += DestHeight;

    // The pixel source: a mirrored or lightened copy when one is needed, else the image itself.
    PixelBlock work;
    float light = LightAdjustment;
    // False means either that no mirroring was asked for or that it could not be done; a size
    // still negative tells the two apart. On success the light is already applied and set to 0.
    if (!MirrorPixels(SrcX, SrcY, SrcWidth, SrcHeight, DestWidth, DestHeight, work, nullptr,
                      light)) {
        if (DestWidth < 0 || DestHeight < 0) return false; // the area does not fit the image
        if (light != 0) AdjustLightness(this, light, work);
    }
    const PixelView src =
        work.empty() ? pixelView() : PixelView{work.bits(), work.width(), work.height()};

    const double scaleX = double(DestWidth) / SrcWidth, scaleY = double(DestHeight) / SrcHeight;
    // The angle is taken in whole degrees, halves going to the even one: 44.5 becomes 44 and 45.5
    // becomes 46.
    const double whole = conv::roundHalfEven(double(Angle));
    const double a = std::fmod(whole, 360.0);
    const double theta = -(4 * std::atan(1.0) * a) / 180;
    // The steps are divided by the scale because they lead from output to source. At angle 0,
    // drawing 100 pixels 200 wide moves half a source pixel per column.
    const double cx1 = std::cos(theta) / scaleX, sx1 = std::sin(theta) / scaleX;
    const double cy1 = std::cos(theta) / scaleY, sy1 = std::sin(theta) / scaleY;

    // The square's side is the diagonal of the drawn size, enough for any angle: 30 x 40 gives 50.
    const int64_t squares = int64_t(DestWidth) * DestWidth + int64_t(DestHeight) * DestHeight;
    if (squares > std::numeric_limits<int32_t>::max()) return false;
    const int32_t D = int32_t(conv::roundHalfEven(std::sqrt(double(squares))));

    c32bppDIB square;
    if (!square.InitializeDIB(D, D)) return false;
    square.setIsGDIplusEnabled(isGDIplusEnabled());
    square.setHighQualityInterpolation(m_highQuality);

    // SrcY counts from the top but memory starts at the bottom row. With 100 rows, SrcY 10 and
    // SrcHeight 30, the area is memory rows 60 to 89.
    const int32_t b0 = src.rows - SrcHeight - SrcY;
    const SampleArea area{double(SrcX),           double(SrcX) + SrcWidth, double(b0),
                          double(b0) + SrcHeight, SrcX + SrcWidth - 1,     b0 + SrcHeight - 1};
    const int32_t cx = SrcX + SrcWidth / 2, cy = b0 + SrcHeight / 2;
    const int32_t ox = (D - SrcWidth) / 2, oy = (D - SrcHeight) / 2;
    uint8_t* out = square.m_pixels.data();
    for (int32_t r = 0; r < D; ++r) {
        // Offsets of the row's first pixel from the turning centre. D 50 and SrcWidth 30 give u =
        // -10 - 15 = -25, so column 25 falls on the centre.
        const double u = double(-ox - SrcWidth / 2), v = double(r - oy - SrcHeight / 2);
        double xs = u * cx1 + v * sx1 + cx;
        double ys = v * cy1 - u * sy1 + cy;
        uint8_t* row = out + int64_t(r) * D * 4;
        for (int32_t c = 0; c < D; ++c, xs += cx1, ys -= sy1) {
            // Skipped pixels stay transparent from InitializeDIB. The upper bounds are excluded so
            // that a truncated position never passes the last column or row.
            if (!(xs >= area.left && xs < area.right && ys >= area.bottom && ys < area.top))
                continue;
            if (m_highQuality)
                sampleBilinear(src, area, xs, ys, row + int64_t(c) * 4);
            else
                sampleNearest(src, xs, ys, row + int64_t(c) * 4);
        }
    }
    // src may view this copy, so it can go only once sampling is over.
    work.clear();

    square.setGdiToken(m_gdiToken);
    // Puts the square's centre on that of the target area: dx 100, width 30 and D 50 give 100 + 15
    // - 25 = 90.
    const int64_t cornerX = dx + DestWidth / 2 - D / 2, cornerY = dy + DestHeight / 2 - D / 2;
    // Sampling left opacity and grey scale alone, so they are passed on here.
    return square.Render(destinationDC, int32_t(cornerX), int32_t(cornerY), 0, 0, 0, 0, 0, 0,
                         Opacity, true, destHostDIB == nullptr, destHostDIB, grayScale, 0, 0,
                         false);
}

} // namespace korvane
