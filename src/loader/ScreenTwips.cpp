/*
 * Gives the primary screen's size in twips, converting pixel width and height separately; without
 * a screen the size is invalid.
 */
#include "loader/ScreenTwips.h"

#include "toolkit/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvane::ScreenTwips {

QSizeF size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QSize pixels = screen->geometry().size();
    return {Twips::fromPixels(pixels.width()), Twips::fromPixels(pixels.height())};
}

} // namespace korvane::ScreenTwips
