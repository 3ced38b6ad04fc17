#pragma once

#include <QMargins>
#include <Qt>

class QWidget;

namespace korvane {

// The window border styles that page files store, as window flags: 0 none, 1 fixed single,
// 2 sizable, 3 fixed dialog, 4 fixed tool window, 5 sizable tool window. The title-bar buttons are
// chosen separately, each by its own switch (ControlBox, MaxButton, MinButton, WhatsThisButton).
class WindowFrame {
  public:
    struct Buttons {
        bool controlBox = true;
        bool maxButton = false;
        bool minButton = false;
        bool helpButton = false;
    };

    static bool isValidStyle(int style) { return style >= 0 && style <= 5; }
    static bool isSizable(int style) { return style == 2 || style == 5; }
    // The buttons a new window of that style has.
    static Buttons defaultButtons(int style);
    static Qt::WindowFlags flags(int style, const Buttons& buttons);
    // Gives the window these flags; a shown window keeps its native window and stays shown.
    static void setFlags(QWidget& window, Qt::WindowFlags wanted);
    // Changes the window's frame at once: flags, and, where `holdsSize`, a fixed size for the
    // fixed styles. A visible window stays visible. Other window flags (stay on top) are kept.
    static void apply(QWidget& window, int style, const Buttons& buttons, bool holdsSize = true);
    // The frame the window manager draws around a top-level window now, as its native window
    // knows it as soon as it is drawn (the widget's own copy can keep an older frame after a
    // border change); none from the moment the window asks for none, though the window manager
    // takes the old frame away only later.
    static QMargins drawnMargins(const QWidget& window);
};

} // namespace korvane
