#include "toolkit/WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace korvane {

WindowFrame::Buttons WindowFrame::defaultButtons(int style) {
    Buttons buttons;
    buttons.maxButton = style == 2;
    buttons.minButton = style == 1 || style == 2;
    return buttons;
}

Qt::WindowFlags WindowFrame::flags(int style, const Buttons& buttons) {
    if (style == 0) return Qt::Window | Qt::FramelessWindowHint;
    // A fixed dialog border is a frame without maximise and minimise buttons on a window of its
    // own: the window stays a normal top-level window, not a dialog that window managers keep
    // above another and treat as transient.
    Qt::WindowFlags result = style >= 4 ? Qt::Tool : Qt::Window;
    result |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons.controlBox) result |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons.controlBox && buttons.maxButton && style < 3)
        result |= Qt::WindowMaximizeButtonHint;
    if (buttons.controlBox && buttons.minButton && style < 3)
        result |= Qt::WindowMinimizeButtonHint;
    if (buttons.helpButton) result |= Qt::WindowContextHelpButtonHint;
    return result;
}

void WindowFrame::setFlags(QWidget& window, Qt::WindowFlags wanted) {
    QWindow* handle = window.windowHandle();
    if (window.isVisible() && window.isWindow() && handle != nullptr) {
        // A shown window is told its new flags in place. Changing the flags through the widget
        // withdraws the window and maps it again at once; a window manager still busy with the
        // withdrawal then loses the new map, and the window vanishes from the screen for good.
        window.overrideWindowFlags(wanted);
        handle->setFlags(wanted);
    } else {
        window.setWindowFlags(wanted);
    }
}

void WindowFrame::apply(QWidget& window, int style, const Buttons& buttons, bool holdsSize) {
    if (!isValidStyle(style)) return;
    const bool wasVisible = window.isVisible();
    const Qt::WindowFlags kept = window.windowFlags() & Qt::WindowStaysOnTopHint;
    setFlags(window, flags(style, buttons) | kept);
    if (!holdsSize) {
        // The window's owner of its state holds its size.
    } else if (isSizable(style)) {
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!(window.windowState() & Qt::WindowMaximized)) {
        // A maximised window keeps its lifted hints until it is restored.
        window.setFixedSize(window.size());
    }
    if (wasVisible) window.show();
}

QMargins WindowFrame::drawnMargins(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

} // namespace korvane
