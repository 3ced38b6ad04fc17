#include "graphics/QtImageBridge.h"

#include "core/PathResolver.h"
#include "graphics/ImageLimits.h"
#include "graphics/ImagingCapabilities.h"
#include "graphics/PixelRows.h"
#include "graphics/RasterImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <atomic>

namespace korvane {

namespace {

// The formats the engine reads with its own readers; the bridge refuses them.
bool isEngineFormat(const QByteArray& format) {
    const QByteArray f = format.toLower();
    return f == "png" || f == "gif" || f == "ico" || f == "cur" || f == "bmp" || f == "dib";
}

// Holds a start-up for the length of one call when the caller has none.
class TokenScope {
  public:
    explicit TokenScope(int32_t globalToken) : m_token(globalToken) {
        if (m_token == 0) {
            m_ok = QtImageBridge::InitializeGDIplus(m_token, false);
            m_owned = m_ok;
        }
    }
    ~TokenScope() {
        if (m_owned) QtImageBridge::InitializeGDIplus(m_token, true);
    }
    bool ok() const { return m_ok; }

  private:
    int32_t m_token;
    bool m_ok = true;
    bool m_owned = false;
};

} // namespace

bool QtImageBridge::InitializeGDIplus(int32_t& Token, bool ShutDown) {
    static std::atomic<int32_t> lastToken{0};
    if (ShutDown) return false;
    if (!ImagingCapabilities::current().drawingLibraryPresent) {
        Token = 0;
        return false;
    }
    int32_t token = ++lastToken;
    if (token == 0) token = ++lastToken;
    Token = token;
    return true;
}

bool QtImageBridge::isGDIplusOk(int32_t& gdiToken, bool KeepToken) {
    if (!ImagingCapabilities::current().drawingLibraryPresent) return false;
    const bool started = InitializeGDIplus(gdiToken, false);
    if (started && !KeepToken) InitializeGDIplus(gdiToken, true);
    return started;
}

bool QtImageBridge::LoadPicture(const QString& FileName, const QByteArray& inStream,
                                RasterImage& cHost, int32_t GlobalToken) {
    const TokenScope token(GlobalToken);
    if (!token.ok()) return false;

    QByteArray bytes = inStream;
    QBuffer buffer(&bytes);
    QImageReader reader;
    if (!FileName.isEmpty()) {
        reader.setFileName(PathResolver::resolve(FileName));
    } else {
        if (bytes.isEmpty()) return false;
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(int(imaging::kMaxImageBytes / (1024 * 1024)));
    if (!reader.canRead() || isEngineFormat(reader.format())) return false;
    const QSize announced = reader.size();
    if (announced.isValid() && !imaging::imageSizeAllowed(announced.width(), announced.height()))
        return false;
    QImage image;
    if (!reader.read(&image) || !imaging::imageSizeAllowed(image.width(), image.height()))
        return false;

    // Like the design's decoder, only a true 32-bit format with alpha counts as having alpha, not
    // an indexed picture with a transparent entry.
    const bool alpha =
        image.hasAlphaChannel() && image.depth() >= 16 && image.format() != QImage::Format_Indexed8;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!cHost.InitializeDIB(image.width(), image.height())) return false;
    copyRowsBottomUp(image, cHost);
    cHost.SetAlpha(alpha);
    cHost.SetImageType(10);
    return true;
}

} // namespace korvane
