// The stored settings of the four kinds of button (push, candy, three-picture and window
// buttons): any values under their keys are read with their conversions, and each button paints
// with what was read.
#include "FuzzApplication.h"
#include "FuzzBag.h"
#include "controls/buttons/CandyButton.h"
#include "controls/buttons/PushButton.h"
#include "controls/buttons/ThreePictureButton.h"
#include "controls/buttons/WindowButton.h"

#include <cstdint>

namespace {

// A button of the kind, given the bag, then painted.
template <class Button, class Read> void readAndPaint(const korvane::PropertyBag& bag, Read read) {
    Button button;
    button.resize(100, 30);
    read(button, bag);
    button.grab();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    const PropertyBag bag = fuzz::FuzzBag::parse(data, size);
    readAndPaint<PushButton>(bag, [](auto& b, const auto& g) { b.readProperties(g); });
    readAndPaint<CandyButton>(bag, [](auto& b, const auto& g) { b.readProperties(g); });
    readAndPaint<ThreePictureButton>(bag, [](auto& b, const auto& g) { b.readProperties(g); });
    readAndPaint<WindowButton>(bag, [](auto& b, const auto& g) { b.ReadProperties(g); });
    return 0;
}
