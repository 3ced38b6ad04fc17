/*
 * Finds the colour behind a control by asking its parent, from the most specific source to the
 * most general; without a parent it is the button face colour.
 */
#include "controls/buttons/ContainerBackColour.h"

#include "toolkit/ColourKit.h"
#include "toolkit/Control.h"
#include "toolkit/Form.h"
#include "toolkit/OleColor.h"
#include "toolkit/VariantConversion.h"

#include <QPalette>
#include <QWidget>

namespace korvane {

int32_t containerBackColour(const QWidget& control) {
    const QWidget* parent = control.parentWidget();
    if (parent == nullptr) return ColourKit::translate(ColourKit::kButtonFace);
    if (const auto* form = qobject_cast<const Form*>(parent))
        return ColourKit::translate(form->BackColor());
    if (const auto* owner = qobject_cast<const Control*>(parent)) {
        // A control without a BackColor, or with one that does not convert to a number, falls
        // through to the palette.
        if (const std::optional<QVariant> value = owner->getProperty(QStringLiteral("BackColor"))) {
            if (const std::optional<int32_t> colour = vconv::toLong(*value))
                return ColourKit::translate(*colour);
        }
    }
    return OleColor::fromQColor(parent->palette().color(QPalette::Window));
}

} // namespace korvane
