/*
 * Renders a recipe's picture into a control-sized buffer, then takes the frame, the hit area and
 * the shadow from that same buffer, so that all three follow one set of drawn pixels.
 */
#include "controls/pictures/AlphaPictureLook.h"

#include "core/RowBands.h"
#include "graphics/RasterImage.h"
#include "graphics/RenderRequest.h"
#include "toolkit/ImageFromRaster.h"

namespace korvane {

AlphaPictureLook AlphaPictureLook::compose(const Recipe& recipe) {
    AlphaPictureLook look;
    // Set before the early return, so that an empty picture, like hit style -1, answers over the
    // whole control.
    look.m_hitRect = QRect(QPoint(0, 0), recipe.control);
    RasterImage* image = recipe.image;
    const QSize control = recipe.control;
    const PictureGeometry::Layout& layout = recipe.layout;
    RasterImage buffer;
    if (image == nullptr || !image->hasImage() || layout.drawn.isEmpty() || control.width() < 1 ||
        control.height() < 1 || !buffer.create(control.width(), control.height()))
        return look;
    RenderRequest request;
    request.greyScale = recipe.grayCode;
    request.lightness = recipe.intensity;
    if (recipe.rotate) {
        // Turned about the middle of the control.
        request.target = {control.width() / 2, control.height() / 2, layout.drawn.width(),
                          layout.drawn.height()};
        request.angle = float(recipe.rotation);
        request.centreOnTarget = true;
    } else {
        request.target = {layout.origin.x(), layout.origin.y(), layout.drawn.width(),
                          layout.drawn.height()};
    }
    image->renderInto(buffer, request);
    // Turning can leave corners of the buffer uncovered, so a turned picture counts as having
    // alpha even when its source has none.
    buffer.setHasAlpha(recipe.rotate || image->hasAlpha());
    look.m_frame = imageFromRaster(buffer);

    // The hit area and the shadow follow the pixels as drawn.
    if (recipe.hitStyle >= 0) {
        const QRegion region = buffer.createRegion(recipe.hitStyle);
        // Style 0 keeps only the bounding box; m_useRegion stays false and hitContains tests the
        // rectangle.
        if (recipe.hitStyle == 0) {
            look.m_hitRect = region.boundingRect();
        } else {
            look.m_hitRegion = region;
            look.m_useRegion = true;
        }
    }
    if (recipe.shadow) {
        if (const auto shadow = buffer.createDropShadow(recipe.shadowDepth, recipe.shadowColour))
            look.m_shadow = imageFromRaster(*shadow);
    }
    return look;
}

void AlphaPictureLook::composeEach(int count, int64_t pixelsEach,
                                   const std::function<void(int)>& make) {
    // Each look stands in for one row of work. Calls of make may overlap, so they must not change
    // shared state.
    forEachRowBand(count, pixelsEach, [&](int32_t first, int32_t end) {
        for (int32_t i = first; i < end; ++i)
            make(i);
    });
}

bool AlphaPictureLook::hitContains(QPoint point) const {
    return m_useRegion ? m_hitRegion.contains(point) : m_hitRect.contains(point);
}

} // namespace korvane
