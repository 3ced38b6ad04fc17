/*
 * Pins down the arithmetic behind the picture gallery: cell sizes, thumbnail fitting, cell
 * placement, hit tests and scrolling. place() turns a picture count, a level and the left edge of
 * the bar into a layout, and hitTest() looks a point up in that layout, so the two must agree on
 * the pitch. Only plain numbers go in and out, which is why no widget is created.
 */
#include "controls/presentation/GalleryGeometry.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(GalleryGeometry, CellSizesByLevel) {
    // Cells grow by 34 pixels a level, and the pitch adds a gap of 20, so level 3 gives 102 and
    // 122.
    const int sizes[] = {34, 68, 102, 136, 170};
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(GalleryGeometry::cellSize(level), sizes[level - 1]);
        EXPECT_EQ(GalleryGeometry::pitch(level), sizes[level - 1] + 20);
    }
}

struct FitCase {
    const char* name;
    QSize picture;
    QSize fitted;
};

class GalleryFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(GalleryFit, IntoLevelThreeCell) {
    EXPECT_EQ(GalleryGeometry::fit(GetParam().picture, 102), GetParam().fitted);
}

// The longer side is brought down to 102 and the other follows: 200 x 100 becomes 102 x 51.
// Pictures that already fit are not enlarged, and a size of zero stays zero.
INSTANTIATE_TEST_SUITE_P(Cases, GalleryFit,
                         ::testing::Values(FitCase{"Wide", {200, 100}, {102, 51}},
                                           FitCase{"Tall", {100, 200}, {51, 102}},
                                           FitCase{"Small", {50, 40}, {50, 40}},
                                           FitCase{"EdgeAtSide", {102, 50}, {102, 50}},
                                           FitCase{"Undecoded", {0, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GalleryGeometry, LevelThreeOn600PixelsPutsFourCellsInARow) {
    // The fourth cell starts at 366 and ends at 488. A fifth would reach 610, past the bar at 583,
    // so it opens the second row; two rows of 122 give the height of 244.
    const auto layout = GalleryGeometry::place(6, 3, 583);
    const std::vector<QPoint> expected = {{0, 0},   {122, 0}, {244, 0},
                                          {366, 0}, {0, 122}, {122, 122}};
    EXPECT_EQ(layout.cells, expected);
    EXPECT_EQ(layout.contentHeight, 244);
    // A bar left of the first cell's end still places the first cell, then one a row.
    const auto narrow = GalleryGeometry::place(2, 3, 10);
    EXPECT_EQ(narrow.cells, (std::vector<QPoint>{{0, 0}, {0, 122}}));
}

TEST(GalleryGeometry, HitTestTilesTheGridAndTheLeftCellWinsOnABoundary) {
    // Five cells fill a row of four and one place of the next, which leaves empty places to press
    // on.
    const auto layout = GalleryGeometry::place(5, 3, 583);
    struct Press {
        QPoint at;
        int offset;
        int expected;
    } presses[] = {
        {{122, 50}, 0, 0}, // the boundary of cells 0 and 1
        {{123, 50}, 0, 1},  {{480, 50}, 0, 3},   {{500, 50}, 0, -1}, // cell 3 ends at 488
        {{10, 130}, 0, 4},  {{200, 130}, 0, -1},                     // right of the last cell
        {{10, 250}, 0, -1},                                          // below the last row
        {{10, 50}, 122, 4},                                          // scrolled by one row
        {{10, 0}, 0, -1}, // the top edge belongs to no cell
    };
    for (const Press& press : presses)
        EXPECT_EQ(GalleryGeometry::hitTest(layout, 3, press.offset, 300, press.at), press.expected)
            << press.at.x() << "," << press.at.y();
}

TEST(GalleryGeometry, ScrollOffsetIsAShareOfTheOverflow) {
    // The overflow is 1000 - 400 = 600, and half of the bar's range gives 300 of it.
    EXPECT_EQ(GalleryGeometry::scrollOffset(5000, 10000, 1000, 400), 300);
    EXPECT_EQ(GalleryGeometry::scrollOffset(10000, 10000, 1000, 400), 600);
}

} // namespace
} // namespace korvane
