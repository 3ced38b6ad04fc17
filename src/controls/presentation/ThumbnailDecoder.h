#pragma once

#include <QImage>
#include <QString>

namespace korvane {

// Makes one thumbnail: reads a picture file's size, then decodes it straight at the size fitted
// into a square of the given side, so a large photo is never held whole. Safe to call from any
// thread. A file that is missing, too large, corrupt or truncated gives a null image.
class ThumbnailDecoder {
  public:
    struct Result {
        QImage thumbnail;
        QSize pictureSize;
    };
    static Result decode(const QString& path, int side);
};

} // namespace korvane
