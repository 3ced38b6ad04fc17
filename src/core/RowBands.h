#pragma once

#include <cstdint>
#include <functional>

namespace korvane {

// Runs work(firstRow, endRow) over bands of rows that together cover 0 .. rows - 1, on the
// shared thread pool when there is enough to do (pixelsPerRow tells how much a row costs), else
// on the calling thread at once. Every row belongs to exactly one band and the bands may run in
// any order, so work must compute each row on its own; every band but the last holds a
// multiple of 8 rows. Returns once every band has run.
void forEachRowBand(int32_t rows, int64_t pixelsPerRow,
                    const std::function<void(int32_t firstRow, int32_t endRow)>& work);

} // namespace korvane
