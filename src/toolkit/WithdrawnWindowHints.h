#pragma once

class QWidget;

namespace korvane::WithdrawnWindowHints {

// Marks a withdrawn (hidden) window to be mapped in the normal state. A window that was once
// minimised by the program keeps asking the window manager to map it as an icon: the toolkit
// leaves its initial-state hint iconic, and may leave the hidden state in its list of states,
// after the desktop restored it. The window's native window is made if it has none yet. Nothing
// happens where there is no X11 display.
void mapNormally(QWidget& window);

// The window manager shows the window as an icon (its WM_STATE is iconic). False where there is
// no X11 display.
bool isIconic(QWidget& window);

} // namespace korvane::WithdrawnWindowHints
