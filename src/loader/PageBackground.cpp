#include "loader/PageBackground.h"

#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "runtime/PageSurface.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"

#include <cmath>
#include <utility>

namespace korvane::PageBackground {

void coverWithSnapshot(PageSurface& window, PictureBox& box) {
    // The photograph of the old page taken for the transition at the start of this build, when
    // there is one; the snapshot box was hidden then as it is now.
    const QImage taken = std::exchange(window.oldPageCapture, QImage());
    if (!window.snapshotEnabled()) {
        window.setSnapshotEnabled(true);
        return;
    }
    box.setVisibleValue(false);
    box.setAutoRedraw(true);
    box.setBorderStyle(0);
    box.Move(0, 0, window.ScaleWidth(), window.ScaleHeight());
    const bool fits = !taken.isNull() && taken.deviceIndependentSize().toSize() == window.size();
    box.setPicture(Picture::fromBitmap(fits ? taken : window.grab().toImage()));
    box.ZOrder(0);
    box.setVisibleValue(true);
}

void tileBackground(PageSurface& window) {
    const Picture& picture = window.backgroundSource().picture();
    if (picture.Type() == Picture::None) return;
    const double tileWidth = window.backgroundSource().Width();
    const double tileHeight = window.backgroundSource().Height();
    // A tile without size counts as one column or row, as a failed division leaves the count 0.
    const int columns = tileWidth > 0 ? int(std::floor(window.Width() / tileWidth)) + 1 : 0;
    const int rows = tileHeight > 0 ? int(std::floor(window.Height() / tileHeight)) + 1 : 0;
    const auto w = float(conv::roundHalfEven(tileWidth));
    const auto h = float(conv::roundHalfEven(tileHeight));
    // Tiles at the picture's own size are one pattern fill: a tiny tile on a large page would
    // otherwise be a million drawings.
    if (w == float(Twips::fromPixels(picture.pixelWidth())) &&
        h == float(Twips::fromPixels(picture.pixelHeight())) && window.tilePicture(picture))
        return;
    for (int i = 0; i <= columns; ++i) {
        for (int j = 0; j <= rows; ++j)
            window.PaintPicture(picture, float(i) * w, float(j) * h);
    }
}

void apply(PageSurface& window) {
    const QString member =
        window.backgroundMember().isEmpty()
            ? QStringLiteral("bg") + ElementSteps::pageText(window) + QStringLiteral(".bmp")
            : window.backgroundMember();
    bool found = false;
    ElementSteps::withMember(window, member, [&](const QString& path) {
        found = true;
        if (const auto picture = PictureLoader::LoadPicture(path)) {
            window.backgroundSource().setPicture(*picture);
            tileBackground(window);
        }
    });
    if (!found) {
        window.setPicture(Picture());
        window.backgroundSource().setPicture(Picture());
        window.Cls();
    }
}

} // namespace korvane::PageBackground
