/*
 * Makes the alpha pictures and shapes of a finished page visible in one go. A first pass gathers
 * the pictures so that their looks are composed as a batch, a second sets each one's visibility
 * from its tooltip, and the shapes follow. Element 0 is passed over throughout.
 */
#include "loader/PictureReveal.h"

#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "runtime/PageSurface.h"

#include <vector>

namespace korvane::PictureReveal {

void reveal(PageSurface& window) {
    // The pictures' looks are composed together before the first of them shows.
    std::vector<AlphaPicture*> pictures;
    for (const int index : window.alphaPictures.indices())
        if (index != 0) pictures.push_back(window.alphaPictures(index));
    AlphaPicture::composeLooks(pictures);
    for (const int index : window.alphaPictures.indices()) {
        if (index == 0) continue;
        AlphaPicture* picture = window.alphaPictures(index);
        const QString tip = picture->ToolTipText();
        if (!tip.contains(fields::kTip)) {
            picture->setVisibleValue(true);
            continue;
        }
        // "tip#QK#False" gives visible "False" and leaves "tip" as the tooltip.
        const fields::TipSpec spec = fields::tipSpec(tip);
        ElementSteps::applyPropertyPart(*picture, "Visible", spec.visible);
        picture->setToolTipText(spec.tooltip);
    }
    for (const int index : window.shapes.indices()) {
        if (index != 0) window.shapes(index)->setVisibleValue(true);
    }
}

} // namespace korvane::PictureReveal
