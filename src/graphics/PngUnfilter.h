#pragma once

#include <cstddef>
#include <cstdint>

namespace korvane::png {

// Undoes one PNG scan-line filter in place. row holds the length bytes after the filter-type
// byte; prior is the previous row of the same pass after unfiltering (all zero for the first
// row); leftDistance is the bytes per whole pixel, at least 1. Filter types above 4 leave the
// row as stored and return false.
bool unfilterRow(uint8_t filterType, uint8_t* row, const uint8_t* prior, size_t length,
                 size_t leftDistance);

} // namespace korvane::png
