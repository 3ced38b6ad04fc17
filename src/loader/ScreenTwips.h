#pragma once

#include <QSizeF>

namespace korvane::ScreenTwips {

// The primary screen's size in twips, the unit page files place windows in.
QSizeF size();

} // namespace korvane::ScreenTwips
