// The stored settings of the scroll bar: any values under its keys are read with its
// conversions, a bar with them lays itself out and paints, and settings that read cleanly write
// and read back to the same settings.
#include "FuzzApplication.h"
#include "FuzzBag.h"
#include "controls/scrollbar/ScrollBar.h"
#include "controls/scrollbar/ScrollBarSettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    const PropertyBag bag = fuzz::FuzzBag::parse(data, size);
    ScrollBarSettings settings;
    if (settings.read(bag)) {
        PropertyBag written;
        settings.write(written);
        ScrollBarSettings again;
        if (!again.read(written) || again.value != settings.value ||
            again.maxValue != settings.maxValue || again.style != settings.style ||
            again.scrollInterval != settings.scrollInterval ||
            again.barBackColor != settings.barBackColor)
            std::abort();
    }
    ScrollBar bar;
    bar.resize(180, 17);
    bar.readProperties(bag);
    bar.grab();
    bar.resize(17, 180);
    bar.grab();
    return 0;
}
