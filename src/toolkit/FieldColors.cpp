/*
 * Writes two OLE colours into the Base and Text roles of a widget's palette, starting from its
 * current palette so other roles stay.
 */
#include "toolkit/FieldColors.h"

#include "toolkit/OleColor.h"

#include <QPalette>
#include <QWidget>

namespace korvane {

void applyFieldColors(QWidget& view, int32_t backColor, int32_t foreColor) {
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, OleColor::toQColor(backColor));
    palette.setColor(QPalette::Text, OleColor::toQColor(foreColor));
    view.setPalette(palette);
}

} // namespace korvane
