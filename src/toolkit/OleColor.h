#pragma once

#include <QColor>

#include <cstdint>

namespace korvane {

// Colours as page files store them: 0x00BBGGRR, signed 32-bit. A value with the high bit set
// names a system colour whose index is its low byte; every such value is translated through the
// one table of this class, so the controls, the windows and the window helpers agree.
class OleColor {
  public:
    // Number of system colour indices the table knows (0 to 30); others read as black.
    static constexpr int kSystemColorCount = 31;

    // The RGB value (0x00BBGGRR) of an OLE colour, system colours resolved.
    static int32_t toRgb(int32_t oleColor);
    // A colour value that may name a system colour: 0 or more is returned unchanged; a negative
    // value gives the system's current colour of the index in its low byte, as 0x00BBGGRR.
    static int32_t translate(int32_t colour) { return colour >= 0 ? colour : toRgb(colour); }
    static QColor toQColor(int32_t oleColor);
    static int32_t fromQColor(const QColor& colour);
    // The system's current colour of a system colour index.
    static QColor systemColor(int index);
    static constexpr int32_t systemColorValue(int index) {
        return int32_t(0x80000000u | uint32_t(index));
    }
};

} // namespace korvane
