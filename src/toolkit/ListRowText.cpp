/*
 * Leaves the cutting of a row's text to ShownText::line.
 */
#include "toolkit/ListRowText.h"

#include "toolkit/ShownText.h"

namespace korvane {

QString ListRowText::shown(const QString& text) {
    return ShownText::line(text);
}

} // namespace korvane
