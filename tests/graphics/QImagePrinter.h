#pragma once

#include <QImage>

#include <ostream>

// How a failing check shows a Qt image: its size and format instead of a dump of its bytes.
// (In the global namespace, where the lookup for QImage finds it.)
inline void PrintTo(const QImage& image, std::ostream* out) {
    *out << "QImage " << image.width() << " x " << image.height() << ", format "
         << int(image.format());
}
