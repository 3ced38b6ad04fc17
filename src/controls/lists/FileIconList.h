#pragma once

#include "controls/lists/PictureList.h"

namespace korvane {

// The picture list's twin for files: each row holds a picture object (normally the file's
// icon) instead of a picture file, drawn at its own size from the cell's top-left corner over
// the row's own fill, so the selection colour shows around the icon on the selected row.
class FileIconList : public PictureList {
    Q_OBJECT
  public:
    explicit FileIconList(QWidget* parent = nullptr) : PictureList(parent) {}

    // Appends a row; an empty picture gives no icon.
    void AddItem(const QString& caption, const QString& text, const QString& key,
                 const Picture& picture);

  protected:
    QImage iconOf(const Item& item, int32_t number, bool selected) const override;
};

} // namespace korvane
