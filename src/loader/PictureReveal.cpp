#include "loader/PictureReveal.h"

#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "runtime/PageSurface.h"

namespace korvane::PictureReveal {

void reveal(PageSurface& window) {
    for (const int index : window.alphaPictures.indices()) {
        if (index == 0) continue;
        AlphaPicture* picture = window.alphaPictures(index);
        const QString tip = picture->ToolTipText();
        if (!tip.contains(fields::kTip)) {
            picture->setVisibleValue(true);
            continue;
        }
        const fields::TipSpec spec = fields::tipSpec(tip);
        ElementSteps::applyPropertyPart(*picture, "Visible", spec.visible);
        picture->setToolTipText(spec.tooltip);
    }
    for (const int index : window.shapes.indices()) {
        if (index != 0) window.shapes(index)->setVisibleValue(true);
    }
}

} // namespace korvane::PictureReveal
