#pragma once

#include <QPoint>
#include <QSize>

#include <cstdint>

namespace korvane {

// The arithmetic of an alpha picture's layout, kept apart from the widget so that each rule can be
// checked on its own. Sizes are pixels; "nearest" rounds halves to even.
class PictureGeometry {
  public:
    // Scaling methods: fit keeping proportions, stretch, fit without enlarging, actual size,
    // fixed (custom) size.
    enum ScaleMethod : int32_t {
        Fit = 0,
        Stretch = 1,
        FitNoEnlarge = 2,
        ActualSize = 3,
        Custom = 4
    };

    // 0 stays 0; any other value becomes its absolute value modulo 100, a remainder of 0 meaning
    // 100. The most negative value, which has no absolute value, counts as 100.
    static int32_t normaliseOpacity(int32_t value);
    // Degrees reduced modulo 360 keeping their sign.
    static int32_t normaliseRotation(int32_t degrees);
    static int32_t nearest(double value);
    // The side of the square that holds a picture of this size at any angle.
    static int32_t diagonal(int32_t width, int32_t height);

    // The size at which an image of imageSize is drawn. A method below 0 is not handled here (the
    // caller passes its own); above 4 counts as 4, which answers customSize. A desired side
    // below 1 is replaced by the control's side. With rotation the picture's diagonal, not its
    // sides, fits the space, so it fits at any angle.
    static QSize imageScales(QSize imageSize, int32_t method, QSize desired, bool rotated,
                             QSize customSize);

    struct Layout {
        QSize drawn;           // size of the unrotated picture
        QPoint origin;         // top-left corner of the picture (or of its square when rotating)
        int32_t rotatedSide{}; // side of the square that holds the turned picture
        bool actualSize{};     // drawn unrotated at the image's own size
    };
    // Where a picture goes inside a control of controlSize: centred on its own. A drop shadow
    // takes no room from it: the shadow falls at its offset from the picture wherever the
    // picture is, and the control's edges cut what reaches past them, so that a stored page
    // shows its pictures where they were laid out.
    static Layout layout(QSize imageSize, int32_t method, QSize controlSize, bool rotated,
                         QSize customSize);
};

} // namespace korvane
