#pragma once

#include "graphics/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace korvane {

class DecodedPicture;

// The platform's picture loading: files in any format the image engine reads (BMP, GIF, PNG,
// icons and cursors itself, other formats through its bridge) become picture objects. Icon and
// cursor files give icon pictures, everything else bitmaps.
class PictureLoader {
  public:
    // Icons are taken at the system's large icon size.
    static constexpr int kIconSize = 32;

    // No value when the file is missing or is not a picture. The empty path gives the empty
    // picture, which is how a script clears a picture.
    static std::optional<Picture> LoadPicture(const QString& path);
    // With decoded (DecodedPicture::decode of the same bytes), its pixels are taken instead of
    // decoding the bytes again.
    static std::optional<Picture> LoadPictureData(const QByteArray& bytes,
                                                  const DecodedPicture* decoded = nullptr);

    // The pixels of a picture ready to draw (premultiplied ARGB, transparent where an icon's
    // mask says so); a null image for the empty picture.
    static QImage toImage(const Picture& picture);
};

} // namespace korvane
