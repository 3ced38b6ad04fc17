// The bridge's PNG encoder: the engine falls back on it when its own encoder cannot write.
#include "graphics/QtImageBridge.h"

#include "core/PathResolver.h"
#include "graphics/RasterImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace korvane {

bool QtImageBridge::savePng(const QString& fileName, QByteArray& out, const RasterImage& image,
                            int32_t token) {
    if (!image.hasImage()) return false;
    if (token == 0 && !start(token)) return false;

    // The pixels run bottom row first; the encoder wants the top row first.
    const QImage bottomUp(image.bits(), image.width(), image.height(), image.rowBytes(),
                          QImage::Format_ARGB32_Premultiplied);
    const QImage upright = bottomUp.mirrored(false, true);
    bool ok = false;
    if (!fileName.isEmpty()) {
        QImageWriter writer(PathResolver::resolve(fileName), "png");
        ok = writer.write(upright);
    } else {
        // A buffer grows by exactly what the encoder writes, so the array ends with the file.
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        ok = writer.write(upright);
        buffer.close();
        out = ok ? encoded : QByteArray();
    }
    return ok;
}

} // namespace korvane
