#pragma once

#include <cstdint>

namespace korvane {

// A rectangle of a drawing, in pixels. A width or height of 0 stands for the image's own; a
// negative one mirrors the picture along that axis.
struct RenderArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One drawing of an image: which part of it goes where, and how. The defaults draw the whole
// image at (0, 0) at its own size, opaque, in colour and unturned, so a caller names only what
// differs:
//     image.render(&dc, {.target = {10, 20}, .opacity = 50});
struct RenderRequest {
    // greyScale of a drawing in colour.
    static constexpr int32_t kColour = -1;

    // Where the picture lands, in pixels from the destination's top-left corner. Mirroring is
    // asked by a negative width or height, here or in the source; two negatives cancel.
    RenderArea target{};
    // The part of the image that is drawn, y counted from the image's top row. A corner below 0
    // counts as 0; the area ends at the image's edge.
    RenderArea source{};
    // Percent: |opacity| mod 100, where a remainder of 0 means 100. Opacity 0 or below draws
    // nothing (and succeeds for an image that has pixels).
    int32_t opacity = 100;
    // Degrees clockwise about the centre of the target rectangle.
    float angle = 0;
    // Makes (target.x, target.y) the centre of the target rectangle instead of its corner.
    bool centreOnTarget = false;
    // The grey-scale code (ImageReaderSupport::greyWeights), or kColour.
    int32_t greyScale = kColour;
    // -100 (black) to 100 (white); a value outside that range counts as 0.
    float lightness = 0;
    // The drawing method's one choice left to the caller: whether the system blend may stretch
    // smoothly (half-tone) where the image's capabilities allow it. Whether the bridge, the
    // system blend or the engine's own pipeline draws follows from the image's capabilities.
    bool smoothStretch = true;

    bool mirrorsHorizontally() const { return (target.width < 0) != (source.width < 0); }
    bool mirrorsVertically() const { return (target.height < 0) != (source.height < 0); }
};

} // namespace korvane
