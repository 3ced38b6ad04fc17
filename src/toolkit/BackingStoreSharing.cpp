/*
 * Keeps one record per window as its direct child object, so a later call finds it again by a
 * child search. The verdict comes from comparing pictures taken around a write; judge stores
 * nothing itself, and its answer lasts only if it is passed to learn, which overwrites what was
 * known for an earlier size.
 */
#include "toolkit/BackingStoreSharing.h"

#include <QWindow>

namespace korvane {

BackingStoreSharing::BackingStoreSharing(QWindow& window) : QObject(&window) {}

BackingStoreSharing& BackingStoreSharing::of(QWindow& window) {
    auto* record = window.findChild<BackingStoreSharing*>(QString(), Qt::FindDirectChildrenOnly);
    return record != nullptr ? *record : *new BackingStoreSharing(window);
}

void BackingStoreSharing::learn(const QSize& pixels, Sharing sharing) {
    m_size = pixels;
    m_sharing = sharing;
}

BackingStoreSharing::Sharing BackingStoreSharing::judge(const QImage& before, const QImage& after,
                                                        const QImage& onScreen) {
    if (before.size() != after.size()) return Sharing::Unknown;
    const QImage was = before.convertToFormat(QImage::Format_ARGB32);
    const QImage is = after.convertToFormat(QImage::Format_ARGB32);
    const QImage shown = onScreen.convertToFormat(QImage::Format_RGB32);
    bool changed = false;
    for (int y = 0; y < is.height(); ++y) {
        const auto* wasRow = reinterpret_cast<const QRgb*>(was.constScanLine(y));
        const auto* isRow = reinterpret_cast<const QRgb*>(is.constScanLine(y));
        for (int x = 0; x < is.width(); ++x) {
            if (qAlpha(isRow[x]) != 255 || wasRow[x] == isRow[x]) continue;
            // Tested only once an opaque pixel has changed, and it keeps the coordinates below
            // inside the screen picture.
            if (shown.size() != is.size()) return Sharing::Copied;
            if (isRow[x] != shown.pixel(x, y)) return Sharing::Copied;
            changed = true;
        }
    }
    return changed ? Sharing::Shared : Sharing::Unknown;
}

} // namespace korvane
