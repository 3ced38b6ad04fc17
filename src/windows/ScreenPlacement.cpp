/*
 * Centres a window on the primary screen's available area; without a primary screen the window
 * stays where it is.
 */
#include "windows/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvane::ScreenPlacement {

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace korvane::ScreenPlacement
