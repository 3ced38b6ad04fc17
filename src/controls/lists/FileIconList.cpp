#include "controls/lists/FileIconList.h"

#include "toolkit/PictureLoader.h"

#include <QPainter>

namespace korvane {

void FileIconList::AddItem(const QString& caption, const QString& text, const QString& key,
                           const Picture& picture) {
    appendItem(Item{caption, text, key, QString(), picture});
}

QImage FileIconList::iconOf(const Item& item, int32_t, bool) const {
    if (item.picture.Type() == Picture::None) return QImage();
    // The icon with its own alpha on a clear block: its transparent and soft parts, and the
    // part of the cell it does not cover, let the row's fill show; a larger picture is cut at
    // 32 x 32.
    QImage block(32, 32, QImage::Format_ARGB32_Premultiplied);
    block.fill(Qt::transparent);
    QPainter painter(&block);
    painter.drawImage(0, 0, PictureLoader::toImage(item.picture));
    return block;
}

} // namespace korvane
