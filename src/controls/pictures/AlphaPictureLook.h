#pragma once

#include "controls/pictures/PictureGeometry.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <functional>

namespace korvane {

class RasterImage;

// The look of an alpha picture as drawn: its picture scaled, turned and coloured into an image of
// the control's size, the hit area taken from those pixels and their drop shadow. It is composed
// from a recipe that holds every setting it needs, without the widget, so that the looks of
// many pictures can be composed side by side on the shared threads.
class AlphaPictureLook {
  public:
    struct Recipe {
        RasterImage* image = nullptr; // only read while composing
        QSize control;
        PictureGeometry::Layout layout;
        bool rotate = false;
        int32_t rotation = 0;
        int32_t grayCode = -1;
        float intensity = 0;
        // The region style of the hit area (0 its bounding box, 1 row spans, 2 exact), or -1 for
        // the whole control.
        int32_t hitStyle = -1;
        bool shadow = false;
        int32_t shadowDepth = 0;
        int32_t shadowColour = 0; // 0x00BBGGRR, system colours already resolved
    };

    // Empty: no picture to draw, the whole control as its hit area.
    AlphaPictureLook() = default;
    static AlphaPictureLook compose(const Recipe& recipe);
    // Composes each of count looks, side by side on the shared threads where there are several:
    // make(i) composes the i-th. Returns once all are made.
    static void composeEach(int count, int64_t pixelsEach, const std::function<void(int)>& make);

    const QImage& frame() const { return m_frame; }
    // The drop shadow, larger than the frame by twice its depth each way, or null.
    const QImage& shadow() const { return m_shadow; }
    bool hitContains(QPoint point) const;
    // Whether the hit area follows the picture's pixels row by row or exactly (else a rectangle).
    bool hitFollowsPixels() const { return m_useRegion; }

  private:
    QImage m_frame;
    QImage m_shadow;
    QRegion m_hitRegion;
    QRect m_hitRect;
    bool m_useRegion = false;
};

} // namespace korvane
