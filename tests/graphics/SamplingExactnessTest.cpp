// The fast resampling and turning code (four pixels at once, rows shared out among threads)
// against plain one-pixel-at-a-time formulas, byte for byte, on random pictures.
#include "graphics/BilinearFour.h"
#include "graphics/PixelBlock.h"
#include "graphics/RasterImage.h"
#include "graphics/TurnedSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace korvane {
namespace {

// Random premultiplied pixels: every colour byte at most its alpha, some pixels transparent or
// opaque.
void fillRandom(RasterImage& image, int width, int height, std::mt19937& random) {
    // ASSERT_TRUE leaves the enclosing function on failure, which compiles only in a void one, so
    // the picture is handed back through the reference.
    ASSERT_TRUE(image.create(width, height));
    uint8_t* p = image.bits();
    for (int i = 0; i < width * height; ++i, p += 4) {
        const int pick = int(random() % 8);
        // One draw in eight gives alpha 0 and one in eight gives 255, so both extremes turn up far
        // more often than a plain random byte would bring them.
        const int alpha = pick == 0 ? 0 : pick == 1 ? 255 : int(random() % 256);
        // The remainder by alpha + 1 keeps the colour within 0 to alpha: alpha 128 allows 0 to
        // 128.
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(alpha == 0 ? 0 : random() % (alpha + 1));
        p[3] = uint8_t(alpha);
    }
}

// One bilinear sample as written out: the four terms in order, terms of weight 0 left out, the
// sum rounded down.
void plainSample(const PixelView& src, int ix, int iy, double fx, double fy, bool lastCol,
                 bool lastRow, uint8_t* out) {
    // At the last column or row the fraction drops to 0, so the weights of the missing neighbours
    // become 0 and the edge pixel takes their share.
    if (lastCol) fx = 0;
    if (lastRow) fy = 0;
    // The neighbour falls back to the pixel itself at the edge, so no address past the area is
    // formed even though its weight is 0.
    const int nx = lastCol ? ix : ix + 1, ny = lastRow ? iy : iy + 1;
    const uint8_t* p[4] = {src.at(ix, iy), src.at(nx, iy), src.at(ix, ny), src.at(nx, ny)};
    // The weights add up to 1. With fx 0.25 and fy 0.5 they are 0.375, 0.125, 0.375 and 0.125;
    // bytes 10, 20, 30 and 40 then sum to 22.5 and are stored as 22.
    const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int t = 0; t < 4; ++t)
            if (w[t] != 0) sum += p[t][c] * w[t];
        out[c] = uint8_t(std::floor(sum));
    }
}

// Picks the code path for one scope. The destructor switches vector sampling on again rather than
// restoring an earlier state, so a test that leaves early through an ASSERT does not pass the
// plain path on to the next one.
struct VectorSwitch {
    explicit VectorSwitch(bool on) { setVectorSamplingForTesting(on); }
    ~VectorSwitch() { setVectorSamplingForTesting(true); }
};

TEST(SamplingExactnessTest, BilinearResamplingMatchesThePlainFormula) {
    // The fixed seed repeats the same pictures on every run. The generator runs on through the
    // loops, so the vector and the plain pass of a case see different pictures.
    std::mt19937 random(20261212);
    struct Case {
        int srcW, srcH, areaX, areaY, areaW, areaH, destX, destY, destW, destH;
    };
    const Case cases[] = {
        {4, 3, 0, 0, 4, 3, 0, 0, 7, 5},                // small: one thread, a partial group
        {640, 360, 0, 0, 640, 360, 0, 0, 427, 240},    // shrunk: bands on several threads
        {300, 200, 13, 7, 251, 170, 0, 0, 619, 403},   // an inner area, enlarged
        {333, 211, 0, 0, 333, 211, -17, -9, 500, 301}, // left and top cut off
        {97, 61, 5, 3, 80, 50, 0, 0, 1003, 67},        // very wide
    };
    for (const Case& c : cases) {
        for (const bool vector : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.srcW << "x" << c.srcH << " to " << c.destW << "x"
                                            << c.destH << (vector ? " vector" : " plain"));
            const VectorSwitch toggle(vector);
            RasterImage image;
            fillRandom(image, c.srcW, c.srcH, random);
            image.setHighQualityInterpolation(true);
            PixelBlock out, in;
            RenderRequest request{.target = {c.destX, c.destY, c.destW, c.destH},
                                  .source = {c.areaX, c.areaY, c.areaW, c.areaH}};
            ASSERT_TRUE(image.stretchPixels(out, in, nullptr, request));
            // The size comes from the request after the call, not from the case: a target that
            // starts at a negative position has fewer pixels to show than destW by destH.
            const int32_t w = request.target.width, h = request.target.height;
            const PixelView src = image.pixelView();
            const double xs = double(c.areaW) / c.destW, ys = double(c.areaH) / c.destH;
            // Columns cut off on the left still count in the scale. With destX -17, output column
            // 0 is column 17 of 500 and samples at 17 * 333 / 500, about 11.32: pixel 11 with
            // fraction 0.32.
            const int ox = c.destX < 0 ? -c.destX : 0;
            // The area is given from the top while rows are stored from the bottom: height 200,
            // area height 170 and top 7 put its lowest row at 23.
            const int b0 = c.srcH - c.areaH - c.areaY;
            // The limits are those of the area, not of the picture. In the 300 x 200 case the last
            // column is 263; column 264 exists but must not blend in.
            const int lastCol = c.areaX + c.areaW - 1, lastRow = b0 + c.areaH - 1;
            int mismatches = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Only x needs an offset for the part cut off. Rows run upwards from the
                    // bottom, so a cut at the top drops the final rows and leaves row 0 in place.
                    const double xp = (x + ox) * xs + c.areaX, yp = y * ys + b0;
                    const int ix = int(std::floor(xp)), iy = int(std::floor(yp));
                    uint8_t expected[4];
                    plainSample(src, ix, iy, xp - ix, yp - iy, ix == lastCol, iy == lastRow,
                                expected);
                    // Each mismatch is counted, but only the first three are reported, so a broken
                    // sampler does not flood the log.
                    if (std::memcmp(expected, out.bits() + (int64_t(y) * w + x) * 4, 4) != 0 &&
                        ++mismatches <= 3)
                        ADD_FAILURE() << "output pixel " << x << ", " << y << " from the bottom";
                }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(SamplingExactnessTest, TurnedSamplingMatchesThePlainWalk) {
    std::mt19937 random(30);
    struct Case {
        int srcW, srcH, areaX, areaY, areaW, areaH, destW, destH, angle;
        bool bilinear;
    };
    const Case cases[] = {
        {40, 30, 0, 0, 40, 30, 40, 30, 30, true},       // one thread, rows left over
        {400, 250, 0, 0, 400, 250, 400, 250, 30, true}, // bands on several threads
        {400, 250, 0, 0, 400, 250, 400, 250, -73, true},
        {300, 200, 20, 10, 250, 170, 390, 120, 151, true}, // an inner area, scaled
        {300, 200, 0, 0, 300, 200, 211, 333, 90, true},
        {300, 200, 0, 0, 300, 200, 350, 260, 30, false}, // nearest
    };
    for (const Case& c : cases) {
        for (const bool vector : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.angle << " degrees, " << c.destW << "x" << c.destH
                                            << (vector ? " vector" : " plain"));
            const VectorSwitch toggle(vector);
            RasterImage image;
            fillRandom(image, c.srcW, c.srcH, random);
            TurnSampling t;
            t.source = image.pixelView();
            t.left = c.areaX;
            t.bottom = c.srcH - c.areaH - c.areaY;
            t.width = c.areaW;
            t.height = c.areaH;
            // The side is the rounded diagonal of the target, so the turned picture fits at any
            // angle: 40 x 30 gives 50.
            t.side = int32_t(std::lround(std::sqrt(double(c.destW * c.destW + c.destH * c.destH))));
            t.centreX = t.left + c.areaW / 2;
            t.centreY = t.bottom + c.areaH / 2;
            // The margins centre the area in the square: side 50 with a 40 x 30 area gives 5 and
            // 10.
            t.offsetX = (t.side - c.areaW) / 2;
            t.offsetY = (t.side - c.areaH) / 2;
            const double theta = -(4 * std::atan(1.0) * c.angle) / 180;
            // The walk goes from the square back to the source, so the scale divides. A width of
            // 250 enlarged to 390 is a factor of 1.56, and one step moves at most about 0.64
            // source pixels.
            const double sx = double(c.destW) / c.areaW, sy = double(c.destH) / c.areaH;
            t.cx1 = std::cos(theta) / sx;
            t.sx1 = std::sin(theta) / sx;
            t.cy1 = std::cos(theta) / sy;
            t.sy1 = std::sin(theta) / sy;
            t.bilinear = c.bilinear;
            // Stale bytes in the square must not survive: the sampler writes every pixel.
            std::vector<uint8_t> square(size_t(t.side) * size_t(t.side) * 4, 0xA5);
            sampleTurnedSquare(t, square.data());

            const int lastCol = t.left + t.width - 1, lastRow = t.bottom + t.height - 1;
            int mismatches = 0, drawn = 0;
            for (int r = 0; r < t.side; ++r) {
                // u and v are distances from the middle of the square. In the first case row 0
                // starts at -25, -25, and column 25 of row 25 lands on the source centre 20, 15.
                const double u = -t.offsetX - t.width / 2, v = r - t.offsetY - t.height / 2;
                double xs = u * t.cx1 + v * t.sx1 + t.centreX;
                double ys = v * t.cy1 - u * t.sy1 + t.centreY;
                // The position is built up by adding, as repeated sums round differently from a
                // product per column and the comparison is to the byte. At 30 degrees, unscaled, a
                // step adds about 0.87 to xs and 0.5 to ys.
                for (int col = 0; col < t.side; ++col, xs += t.cx1, ys -= t.sy1) {
                    uint8_t expected[4] = {0, 0, 0, 0};
                    // The range is tested before rounding down and excludes its upper end, so ix
                    // and iy stay within the area. Positions outside leave the expected pixel at
                    // four zero bytes.
                    if (xs >= t.left && xs < t.left + t.width && ys >= t.bottom &&
                        ys < t.bottom + t.height) {
                        const int ix = int(std::floor(xs)), iy = int(std::floor(ys));
                        if (c.bilinear)
                            plainSample(t.source, ix, iy, xs - ix, ys - iy, ix == lastCol,
                                        iy == lastRow, expected);
                        else
                            std::memcpy(expected, t.source.at(ix, iy), 4);
                        ++drawn;
                    }
                    if (std::memcmp(expected, square.data() + (int64_t(r) * t.side + col) * 4, 4) !=
                            0 &&
                        ++mismatches <= 3)
                        ADD_FAILURE() << "square pixel " << col << ", " << r;
                }
            }
            EXPECT_EQ(mismatches, 0);
            // Guards against an empty comparison: a walk that missed the source would expect only
            // zeros and could match a blank square. The first case needs more than 600 hits.
            EXPECT_GT(drawn, c.areaW * c.areaH / 2);
        }
    }
}

} // namespace
} // namespace korvane
