#pragma once

namespace korvane {

// Positions and sizes of windows and controls are kept in twips. The platform reports 15 twips
// a pixel (96 dots per inch) on every screen, so layouts authored on Windows land on the same
// pixels here.
class Twips {
  public:
    static constexpr int kPerPixel = 15;

    // Whole pixels of a twips value, rounded half to even like every conversion to a whole number
    // (conv::roundHalfEven), so a position read from a page file lands on the same pixel.
    static int toPixels(double twips);
    static double fromPixels(double pixels) { return pixels * kPerPixel; }

    // The widest or highest a window or control may be, in pixels: the window system's own
    // limit, far beyond any screen. A size read from a page file is held to it before anything
    // is drawn, so a huge number cannot make a drawing surface of gigabytes.
    static constexpr int kMaxSide = 32767;
    // Whole pixels of a twips size, from 0 to kMaxSide.
    static int toSide(double twips);
};

} // namespace korvane
