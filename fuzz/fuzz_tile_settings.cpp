// The stored settings of the tile: any values under its keys are read with its conversions (a
// value that does not convert ends the reading), and the tile paints with what was read.
#include "FuzzApplication.h"
#include "FuzzBag.h"
#include "controls/buttons/Tile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    const PropertyBag bag = fuzz::FuzzBag::parse(data, size);
    Tile tile;
    tile.resize(120, 90);
    tile.readProperties(bag);
    tile.grab();
    return 0;
}
