// The bridge's PNG encoder: the engine falls back on it when its own encoder cannot write.
#include "graphics/QtImageBridge.h"

#include "core/PathResolver.h"
#include "graphics/RasterImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace korvane {

bool QtImageBridge::SaveToPNG(const QString& FileName, QByteArray& outStream,
                              const RasterImage& cHost, int32_t GlobalToken) {
    if (cHost.Handle() == 0) return false;
    int32_t token = GlobalToken;
    const bool ownToken = token == 0;
    if (ownToken && !InitializeGDIplus(token, false)) return false;

    // The pixels run bottom row first; the encoder wants the top row first.
    const QImage bottomUp(cHost.BitsPointer(), cHost.Width(), cHost.Height(), cHost.scanWidth(),
                          QImage::Format_ARGB32_Premultiplied);
    const QImage upright = bottomUp.mirrored(false, true);
    bool ok = false;
    if (!FileName.isEmpty()) {
        QImageWriter writer(PathResolver::resolve(FileName), "png");
        ok = writer.write(upright);
    } else {
        // A buffer grows by exactly what the encoder writes, so the array ends with the file.
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        ok = writer.write(upright);
        buffer.close();
        outStream = ok ? encoded : QByteArray();
    }
    if (ownToken) InitializeGDIplus(token, true);
    return ok;
}

} // namespace korvane
