#pragma once

#include <QString>

namespace korvane {

class PageWindow;

// Applies a WindowStateCode: "0" normal, "2" maximized, "5" normal with the backdrop window
// behind, "6" maximized then the same backdrop steps. Any other text does nothing. The backdrop
// steps are skipped while no backdrop window exists.
namespace WindowState {

void apply(PageWindow& window, const QString& code);

} // namespace WindowState
} // namespace korvane
