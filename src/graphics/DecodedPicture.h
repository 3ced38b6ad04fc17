#pragma once

#include "graphics/RasterImage.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace korvane {

// A picture decoded from a file's bytes away from the image object that shows it, so that the
// decoding can run ahead on another thread and its result serve more than one load: the pixels
// RasterImage::loadStream makes of the bytes, and whether the Qt bridge made them. It never
// changes once made, so threads may share it. RasterImage::loadDecoded takes it.
class DecodedPicture {
  public:
    // Decodes bytes with the engine's readers and, where none makes an image, the bridge. None
    // when the bytes give no picture, and for an icon or cursor file or a metafile, whose
    // pixels depend on the size of the control that loads it: such bytes are decoded where they
    // are loaded.
    static std::shared_ptr<const DecodedPicture> decode(const QByteArray& bytes);

    const RasterImage& image() const { return m_image; }
    bool madeByBridge() const { return m_madeByBridge; }
    // The bytes the pixels take.
    int64_t pixelBytes() const { return int64_t(m_image.rowBytes()) * m_image.height(); }

  private:
    RasterImage m_image;
    bool m_madeByBridge = false;
};

} // namespace korvane
