#include "toolkit/ColourKeyShape.h"

#include "toolkit/Form.h"

#include <QRect>

#include <vector>

namespace korvane {

QRegion ColourKeyShape::keyColourRegion(const QImage& image, int32_t keyColour, const QSize& size) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const int width = qMin(size.width(), pixels.width());
    const int height = qMin(size.height(), pixels.height());
    const QRgb key = qRgb(keyColour & 0xff, (keyColour >> 8) & 0xff, (keyColour >> 16) & 0xff);

    // One rectangle per horizontal run, row by row and left to right, and rows whose runs equal
    // the row above only make that band taller: already the banded order QRegion keeps, so the
    // region is made in one step instead of by thousands of unions.
    std::vector<QRect> runs;
    size_t bandStart = 0;
    std::vector<QRect> row;
    for (int y = 0; y < height; ++y) {
        const QRgb* pixel = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        row.clear();
        int x = 0;
        while (x < width) {
            if ((pixel[x] & 0x00ffffff) == (key & 0x00ffffff)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && (pixel[x] & 0x00ffffff) != (key & 0x00ffffff))
                ++x;
            row.emplace_back(start, y, x - start, 1);
        }
        const size_t bandSize = runs.size() - bandStart;
        bool sameAsBand =
            y > 0 && !row.empty() && bandSize == row.size() && runs[bandStart].bottom() == y - 1;
        for (size_t i = 0; sameAsBand && i < row.size(); ++i)
            sameAsBand = runs[bandStart + i].left() == row[i].left() &&
                         runs[bandStart + i].width() == row[i].width();
        if (sameAsBand) {
            for (size_t i = bandStart; i < runs.size(); ++i)
                runs[i].setBottom(y);
        } else if (!row.empty()) {
            bandStart = runs.size();
            runs.insert(runs.end(), row.begin(), row.end());
        }
    }
    QRegion region;
    if (!runs.empty()) region.setRects(runs.data(), int(runs.size()));
    return region;
}

void ColourKeyShape::DoTransparency(Form& window, int32_t keyColour) {
    window.setAutoRedraw(true);
    // The window keeps its shape cut from its drawing at whatever size the window manager gives
    // it (a maximised page is sized only after it was cut).
    window.keepKeyColourShape(keyColour);
    cut(window, keyColour);
}

void ColourKeyShape::cut(Form& window, int32_t keyColour) {
    const QSize size = window.size();
    const QRegion shape = keyColourRegion(window.image(), keyColour, size);
    if (shape.isEmpty()) {
        // A widget's empty mask means no mask at all; a region outside the window shows none
        // of it, which is what a shape without pixels asks for.
        window.setMask(QRegion(-1, -1, 1, 1));
    } else {
        window.setMask(shape);
    }
    window.update();
}

} // namespace korvane
