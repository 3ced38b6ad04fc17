#include "toolkit/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace korvane {

namespace {

// Where a system colour comes from: a role of the application's palette, or a fixed value
// where the desktop has no matching role (caption gradients, the desktop background).
struct SystemColorSource {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QRgb fixed; // used when role is NoRole
};

constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr QPalette::ColorGroup I = QPalette::Inactive;
constexpr QPalette::ColorGroup D = QPalette::Disabled;

const std::array<SystemColorSource, OleColor::kSystemColorCount> kSystemColors = {{
    {A, QPalette::Button, 0},          // 0 scroll bar
    {A, QPalette::NoRole, 0xff3a6ea5}, // 1 desktop
    {A, QPalette::Highlight, 0},       // 2 active caption
    {I, QPalette::Mid, 0},             // 3 inactive caption
    {A, QPalette::Window, 0},          // 4 menu
    {A, QPalette::Base, 0},            // 5 window background
    {A, QPalette::Shadow, 0},          // 6 window frame
    {A, QPalette::WindowText, 0},      // 7 menu text
    {A, QPalette::Text, 0},            // 8 window text
    {A, QPalette::HighlightedText, 0}, // 9 caption text
    {A, QPalette::Button, 0},          // 10 active border
    {I, QPalette::Button, 0},          // 11 inactive border
    {A, QPalette::Mid, 0},             // 12 application work space
    {A, QPalette::Highlight, 0},       // 13 highlight
    {A, QPalette::HighlightedText, 0}, // 14 highlighted text
    {A, QPalette::Button, 0},          // 15 button face
    {A, QPalette::Mid, 0},             // 16 button shadow
    {D, QPalette::Text, 0},            // 17 grey text
    {A, QPalette::ButtonText, 0},      // 18 button text
    {D, QPalette::WindowText, 0},      // 19 inactive caption text
    {A, QPalette::Light, 0},           // 20 button highlight
    {A, QPalette::Shadow, 0},          // 21 3-D dark shadow
    {A, QPalette::Midlight, 0},        // 22 3-D light
    {A, QPalette::ToolTipText, 0},     // 23 tooltip text
    {A, QPalette::ToolTipBase, 0},     // 24 tooltip background
    {A, QPalette::NoRole, 0xffb5b5b5}, // 25 unused index
    {A, QPalette::Link, 0},            // 26 hot-tracked item
    {A, QPalette::NoRole, 0xffb9d1ea}, // 27 active caption gradient
    {A, QPalette::NoRole, 0xffd7e4f2}, // 28 inactive caption gradient
    {A, QPalette::Highlight, 0},       // 29 menu highlight
    {A, QPalette::Window, 0},          // 30 menu bar
}};

QPalette currentPalette() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        return QGuiApplication::palette();
    return QPalette(Qt::black, QColor(0xf0, 0xf0, 0xf0));
}

} // namespace

QColor OleColor::systemColor(int index) {
    if (index < 0 || index >= kSystemColorCount) return QColor(Qt::black);
    const SystemColorSource& source = kSystemColors[size_t(index)];
    if (source.role == QPalette::NoRole) return QColor::fromRgb(source.fixed);
    return currentPalette().color(source.group, source.role);
}

int32_t OleColor::toRgb(int32_t oleColor) {
    if (oleColor < 0) return fromQColor(systemColor(oleColor & 0xff));
    return oleColor & 0x00ffffff;
}

QColor OleColor::toQColor(int32_t oleColor) {
    const int32_t rgb = toRgb(oleColor);
    return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

int32_t OleColor::fromQColor(const QColor& colour) {
    const QColor c = colour.toRgb();
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace korvane
