#pragma once

class QWidget;

namespace korvane {

// Where a secondary window goes on the screen.
namespace ScreenPlacement {

// Moves the window so that its middle is the middle of the screen's free area.
void centreOnScreen(QWidget& window);

} // namespace ScreenPlacement
} // namespace korvane
