#include "controls/media/OpaquePixelTarget.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace korvane {

OpaquePixelTarget::OpaquePixelTarget(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    // An opaque 0xFFRRGGBB pixel means the same in each of these formats.
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return;
    // A shared picture would be copied by the first write, away from the painter's pixels.
    if (!image->isDetached() || image->devicePixelRatio() != 1.0) return;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (painter.opacity() != 1.0 ||
        (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source))
        return;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return;
    m_offset = QPoint(int(transform.dx()), int(transform.dy()));
    // The engine's own clip (the part of a window being repainted) is in the picture's pixels;
    // none means the whole picture.
    const QRegion system = engine->systemClip();
    m_clip = system.isEmpty() ? QRegion(image->rect()) : system.intersected(image->rect());
    if (painter.hasClipping()) m_clip &= painter.clipRegion().translated(m_offset);
    m_image = image;
}

} // namespace korvane
