#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace korvane::bench {

// How many pixels of the primary screen show the colour given.
inline int screenColourCount(QRgb colour) {
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            count += (row[x] | 0xFF000000u) == (colour | 0xFF000000u);
    }
    return count;
}

} // namespace korvane::bench
