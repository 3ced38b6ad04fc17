/*
 * Sets up the stage on which the button drawing tests work: a button on a small parent window is
 * put into one of the looks, and its drawn face is read back pixel by pixel. A test builds a
 * FaceHost, changes properties through button, calls focus() if it wants the focus, then show(),
 * and reads with at() or contains() last. That order matters because the pixels come from the face
 * as it was last drawn.
 */
#pragma once

#include "controls/buttons/WindowButton.h"
#include "toolkit/ColourKit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace korvane::window_button_test {

// The fixed grey scheme gives every style the same known palette.
constexpr int32_t kFace = 0xC0C0C0;
constexpr int32_t kLight = 0xDFDFDF;
constexpr int32_t kHigh = 0xFFFFFF;
constexpr int32_t kShadow = 0x808080;
constexpr int32_t kDark = 0x000000;
constexpr int32_t kHoverFrame = 0x800000;
constexpr int32_t kHoverFill = 0xD1ADAD;
constexpr int32_t kBackdrop = 0x00C000;

// A pixel of an image as 0x00BBGGRR.
inline int32_t colourAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return ColourKit::rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

enum class Look { Up, Over, Down, OverDown, Disabled };

inline const char* lookName(Look look) {
    switch (look) {
    case Look::Up:
        return "Up";
    case Look::Over:
        return "Over";
    case Look::Down:
        return "Down";
    case Look::OverDown:
        return "OverDown";
    case Look::Disabled:
        return "Disabled";
    }
    return "";
}

// A button of 40 × 20 pixels on a host whose own background is green.
class FaceHost {
  public:
    explicit FaceHost(int type, QSize size = {40, 20}) {
        QPalette colours = host.palette();
        colours.setColor(QPalette::Window, QColor(0, 0xC0, 0));
        host.setPalette(colours);
        host.resize(120, 80);
        button = new WindowButton(&host);
        button->setGeometry(QRect(QPoint(10, 10), size));
        button->setColorScheme(3);
        // The test decides through pointerOver whether the pointer is on the button. The callback
        // captures this, so the object must keep its address.
        button->setPointerTest([this] { return pointerOver; });
        button->setButtonType(type);
        host.show();
    }
    void show(Look look) {
        switch (look) {
        case Look::Up:
            button->redraw(0, true);
            break;
        case Look::Over:
            button->mouseMoveAt(0, 0, 5, 5);
            break;
        case Look::Down:
            button->redraw(2, true);
            break;
        case Look::OverDown:
            // The hover has to begin before the pressed state is drawn, since this look joins the
            // two.
            button->mouseMoveAt(0, 0, 5, 5);
            button->redraw(2, true);
            break;
        case Look::Disabled:
            button->setButtonEnabled(false);
            break;
        }
    }
    // Sending the event directly spares the test from waiting for the window system to activate
    // the window.
    void focus() {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(button, &in);
    }
    // The face's pixel as 0x00BBGGRR.
    int32_t at(int x, int y) const { return colourAt(button->face(), x, y); }
    // QRect::bottom() and right() name the last row and column inside the area, hence <=. An empty
    // area gives false.
    bool contains(const QRect& area, int32_t colour) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (at(x, y) == colour) return true;
        return false;
    }

    QWidget host;
    // Owned by host, its Qt parent, which deletes it.
    WindowButton* button;
    bool pointerOver = true;
};

} // namespace korvane::window_button_test
