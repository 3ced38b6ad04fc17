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

    // The widest or highest a window or control may be, in pixels. Pages are laid out for one
    // screen, and no screen a page is made for is wider than 4K (3840 pixels), so a larger side
    // is one no window can show. Every size read from a page file becomes a widget size through
    // toSide, before anything is drawn or allocated: the largest picture a control then makes
    // for its size is 4096 x 4096 at 4 bytes a pixel, 64 MB, where a size of millions of twips
    // would ask for gigabytes and minutes of scaling.
    static constexpr int kMaxSide = 4096;
    // Whole pixels of a twips size, from 0 to kMaxSide.
    static int toSide(double twips);
};

} // namespace korvane
