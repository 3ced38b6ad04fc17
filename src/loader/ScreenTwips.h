#pragma once

#include <QSizeF>

namespace korvane::ScreenTwips {

// The primary screen's size in twips (what the design's Screen.Width and Screen.Height give).
QSizeF size();

} // namespace korvane::ScreenTwips
