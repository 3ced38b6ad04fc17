#pragma once

// Pages of one colour each, and what the screen shows of them: a page that shows whole over its
// window shows its colour at every point of a grid over the window's client area.

#include "support/ui/PageProject.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>

#include <string>

namespace korvane::test {

// OLE colours: 0x00BBGGRR.
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;
constexpr int kYellow = 0x00FFFF;
constexpr int kGreen = 0x00FF00;
constexpr int kMagenta = 0xFF00FF;
constexpr int kCyan = 0xFFFF00;
constexpr int kOrange = 0x0080FF;
constexpr int kPurple = 0x800080;
constexpr int kWhite = 0xFFFFFF;

// The "Form" record of a page of that size in pixels (400 x 300 unless given) in one colour, of
// that window-state code and window kind.
inline QString colouredPage(const QString& caption, int colour, const QString& state,
                            const QString& kind, QSize size = QSize(400, 300)) {
    return record({"Form", caption, QString::number(colour) + "**qk**255", "0", "0",
                   QString::number(size.height() * 15), QString::number(size.width() * 15), "", "",
                   state, "", "0", kind});
}

inline std::string sizeText(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

inline std::string rectText(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + sizeText(rect.size());
}

// A frame's extents: left, top, right, bottom.
inline std::string marginsText(const QMargins& margins) {
    return std::to_string(margins.left()) + "," + std::to_string(margins.top()) + "," +
           std::to_string(margins.right()) + "," + std::to_string(margins.bottom());
}

// The pixel shows the OLE colour, give or take what the display's depth loses.
inline bool nearColour(QRgb pixel, int oleColour) {
    const QColor c(pixel);
    const QColor want(oleColour & 0xFF, (oleColour >> 8) & 0xFF, (oleColour >> 16) & 0xFF);
    return qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40 &&
           qAbs(c.blue() - want.blue()) < 40;
}

// The whole screen as the display shows it now.
inline QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// How many points of an 8 x 8 grid over the area of the screen image are not in the colour;
// points inside `except` are left out. A point off the screen counts as not in the colour.
inline int pointsNotInColour(const QImage& screen, const QRect& area, int colour,
                             const QRect& except = QRect()) {
    int other = 0;
    for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            const QPoint at(area.x() + area.width() * (2 * gx + 1) / 16,
                            area.y() + area.height() * (2 * gy + 1) / 16);
            if (except.contains(at)) continue;
            if (!screen.valid(at) || !nearColour(screen.pixel(at), colour)) ++other;
        }
    }
    return other;
}

} // namespace korvane::test
