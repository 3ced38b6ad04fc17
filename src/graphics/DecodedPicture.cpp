#include "graphics/DecodedPicture.h"

#include "graphics/ByteView.h"
#include "graphics/IconReader.h"
#include "graphics/ImageLoad.h"
#include "graphics/MetafileReader.h"

namespace korvane {

std::shared_ptr<const DecodedPicture> DecodedPicture::decode(const QByteArray& bytes) {
    const auto head = ByteView::ofRange(bytes, 0, int32_t(qMin<qsizetype>(bytes.size(), 64)));
    // A metafile is drawn at the size its control shows it at, so it too is left to the load.
    if (!head || IconReader::recognises(*head) || MetafileReader::recognises(bytes)) return nullptr;
    auto picture = std::make_shared<DecodedPicture>();
    RasterImage& image = picture->m_image;
    QByteArray stream = bytes;
    // The engine's readers first, alone, so that it is known whether the bridge made the
    // picture: a load with the bridge off gives no picture of such data.
    const bool bridge = image.bridgeEnabled();
    image.setBridgeEnabled(false);
    if (!image.loadStream(stream)) {
        image.setBridgeEnabled(bridge);
        if (!bridge || !image.loadStream(stream)) return nullptr;
        picture->m_madeByBridge = true;
    }
    image.setBridgeEnabled(bridge);
    return picture;
}

} // namespace korvane
