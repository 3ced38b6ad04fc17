#pragma once

#include <QString>

namespace korvane {

class PageHost;

// Applies a WindowStateCode: "0" normal, "2" maximized, "5" normal with the backdrop window
// behind, "6" maximized then the same backdrop steps, both ending in the normal state. Any other
// text does nothing.
namespace WindowState {

void apply(PageHost& host, const QString& code);

} // namespace WindowState
} // namespace korvane
