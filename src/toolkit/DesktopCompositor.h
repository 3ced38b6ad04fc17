#pragma once

namespace korvane {

// Whether the desktop blends translucent windows with what lies behind them. On X11 that takes
// a compositing manager, which owns the screen's compositing selection while it runs; without
// one a translucent window shows its colours as if they were opaque. Other platforms (Wayland,
// and the offscreen platform, which draws each window into an image of its own) always blend.
class DesktopCompositor {
  public:
    static bool isRunning();
};

} // namespace korvane
