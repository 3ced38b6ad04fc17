#pragma once

class QWidget;

namespace korvane::WithdrawnWindowHints {

// Marks a withdrawn (hidden) window to be mapped on the screen in the normal state, never as an
// icon. A window that was once minimised by the program keeps asking the window manager to map it
// as an icon: the toolkit leaves its initial-state hint iconic, and may leave the hidden state in
// its list of states, after the desktop restored it; the maximised states a window had can stay
// in the list too. The window's native window is made if it has none yet. Nothing happens where
// there is no X11 display.
void mapNormally(QWidget& window);

} // namespace korvane::WithdrawnWindowHints
