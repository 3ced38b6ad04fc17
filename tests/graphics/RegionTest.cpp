// Regions from an image's alpha: the three styles, offsets and the batched build.

#include "PixelFixtures.h"

#include "graphics/RasterImage.h"
#include "graphics/RegionFromAlpha.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvane;
using namespace korvane::test;

namespace {

// A picture drawn in text, top row first: '#' opaque, '1' alpha 1, '.' transparent.
std::unique_ptr<RasterImage> fromMask(const std::vector<std::string>& rows, bool alpha = true) {
    // Pixels are appended row by row, so every row must be as long as rows[0], whose length
    // becomes the width, and at least one row is needed.
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (const char c : row)
            pixels.push_back(c == '#' ? 0xFF808080u : c == '1' ? 0x01010101u : 0u);
    return imageFromPixels(int32_t(rows[0].size()), int32_t(rows.size()), pixels, alpha);
}

// Comparing a region with this union tests the covered area, not the order or the way it was cut
// into rectangles.
QRegion unionOf(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& r : rects)
        region = region.united(r);
    return region;
}

// Lowers the shared rectangle limit for one scope. The destructor sets the largest size_t, not the
// earlier value, so these scopes must not be nested.
class RectLimit {
  public:
    explicit RectLimit(size_t limit) { regions::setMaxRectsPerCall(limit); }
    ~RectLimit() { regions::setMaxRectsPerCall(std::numeric_limits<size_t>::max()); }
};

} // namespace

TEST(CreateRegion, Styles) {
    const std::vector<std::string> shape{
        "..##..",
        ".#..#.",
        "......",
        "#....#",
    };
    // Rows 2 to 7 get a pixel in column 5, so the box is one wide and 7 - 2 + 1 = 6 high.
    std::vector<std::string> line(10, "........");
    for (int y = 2; y <= 7; ++y)
        line[size_t(y)][5] = '#';
    // Style 0 takes one box round everything, style 1 one span per row from its first to its last
    // pixel, style 2 each run. The row ".#..#." gives x 1, width 4 in style 1 and two single
    // pixels in style 2; the empty row adds nothing.
    const struct {
        const char* name;
        std::vector<std::string> mask;
        int style;
        std::vector<QRect> expected; // x, y, width, height
    } cases[] = {
        {"bounding box of a vertical line", line, 0, {{5, 2, 1, 6}}},
        {"one row, gap inside, style 2", {"#.#"}, 2, {{0, 0, 1, 1}, {2, 0, 1, 1}}},
        {"one row, gap inside, style 1", {"#.#"}, 1, {{0, 0, 3, 1}}},
        {"one row, gap inside, style 0", {"#.#"}, 0, {{0, 0, 3, 1}}},
        {"shape, bounding box", shape, 0, {{0, 0, 6, 4}}},
        {"shape, row spans", shape, 1, {{2, 0, 2, 1}, {1, 1, 4, 1}, {0, 3, 6, 1}}},
        {"shape, exact runs",
         shape,
         2,
         {{2, 0, 2, 1}, {1, 1, 1, 1}, {4, 1, 1, 1}, {0, 3, 1, 1}, {5, 3, 1, 1}}},
        {"alpha 1 belongs to the region", {"..1", "..."}, 2, {{2, 0, 1, 1}}},
        {"a run reaching the right edge", {".##", "###"}, 2, {{1, 0, 2, 1}, {0, 1, 3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRegion region = fromMask(c.mask)->createRegion(c.style, 0, 0);
        EXPECT_EQ(region, unionOf(c.expected));
        // Exactly the drawn pixels belong to the exact shape.
        if (c.style != 2) continue;
        // Compares with the mask itself, so a slip in the expected rectangles would show up as
        // well.
        for (int y = 0; y < int(c.mask.size()); ++y)
            for (int x = 0; x < int(c.mask[0].size()); ++x)
                EXPECT_EQ(region.contains(QPoint(x, y)), c.mask[size_t(y)][size_t(x)] != '.');
    }
}

TEST(CreateRegion, SpecialImages) {
    const auto opaque = fromMask({"..", "..", ".."}, false);
    const auto clear = fromMask({"...", "..."});
    // The diagonal reaches all sides of its 2 x 2 box in every style, so one expected bounding
    // box, moved by the offset, serves all three.
    const auto some = fromMask({"#.", ".#"});
    for (int style = 0; style <= 2; ++style) {
        SCOPED_TRACE(style);
        // Without alpha the whole picture counts, whatever the alpha bytes say.
        EXPECT_EQ(opaque->createRegion(style), QRegion(0, 0, 2, 3));
        EXPECT_TRUE(clear->createRegion(style).isEmpty());
        EXPECT_EQ(some->createRegion(style, 10, 0).boundingRect(), QRect(10, 0, 2, 2));
        EXPECT_EQ(some->createRegion(style, -1, 5).boundingRect(), QRect(-1, 5, 2, 2));
    }
    // Styles outside 0 to 2 give an empty region, and so does an image without pixels.
    EXPECT_TRUE(some->createRegion(3).isEmpty());
    EXPECT_TRUE(some->createRegion(-1).isEmpty());
    EXPECT_TRUE(RasterImage().createRegion(0).isEmpty());
}

TEST(CreateRegion, EqualRowsMergeIntoOneBand) {
    // The rows hold 3 + 2 = 5 runs, but the three equal ones join into a single rectangle 3 high.
    const QRegion region = fromMask({".##.", ".##.", ".##.", "#..#"})->createRegion(2);
    EXPECT_EQ(region.rectCount(), 3);
    EXPECT_EQ(region, unionOf({{1, 0, 2, 3}, {0, 3, 1, 1}, {3, 3, 1, 1}}));
}

TEST(CreateRegion, BatchesWhenOneListIsRefused) {
    // Each pair is a start and one past the end. The last batch takes the remaining 499, and
    // exactly 2000 leaves no empty batch behind.
    EXPECT_EQ(regions::rectBatches(4499),
              (std::vector<std::pair<size_t, size_t>>{{0, 2000}, {2000, 4000}, {4000, 4499}}));
    EXPECT_EQ(regions::rectBatches(2000), (std::vector<std::pair<size_t, size_t>>{{0, 2000}}));

    // 900 rows of five runs each: 4500 rectangles; every other row shifts its runs.
    std::vector<std::string> rows;
    for (int y = 0; y < 900; ++y)
        rows.push_back(y % 2 ? ".#.#.#.#.#" : "#.#.#.#.#.");
    const auto raster = fromMask(rows);
    const QRegion whole = raster->createRegion(2);
    ASSERT_EQ(regions::alphaRects(*raster, 2).size(), 4500u);
    {
        // The full list of 4500 is over this limit while each batch fits, and the result must
        // equal the region built without a limit.
        const RectLimit limit(2001);
        EXPECT_EQ(raster->createRegion(2), whole);
    }
    {
        // Batches of 2001 refused as well: no region.
        const RectLimit limit(2000);
        EXPECT_TRUE(raster->createRegion(2).isEmpty());
    }
    // At most 2000 rectangles are never batched.
    const auto small = fromMask(std::vector<std::string>(400, "#.#.#."));
    // 400 rows of three runs make 1200 rectangles: over this limit, yet too few to be split, so
    // the refusal stands.
    const RectLimit limit(1000);
    EXPECT_TRUE(small->createRegion(2).isEmpty());
}
