/*
 * Shows a picture either at its own size, with the control resized to match, or stretched over the
 * control. m_picture keeps the source, while m_image holds the pixels drawn from it, which
 * painting may replace when the source is a metafile.
 */
#include "toolkit/Image.h"

#include "graphics/MetafileReader.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"

#include <QPainter>

namespace korvane {

Image::Image(QWidget* parent) : Control(parent) {}

void Image::setPicture(const Picture& picture) {
    m_picture = picture;
    m_image = PictureLoader::toImage(picture);
    fitToPicture();
    update();
}

void Image::setStretch(bool on) {
    m_stretch = on;
    fitToPicture();
    update();
}

void Image::fitToPicture() {
    // A stretched control keeps the size it was given, and a null image leaves the size alone.
    if (m_stretch || m_image.isNull()) return;
    setWidth(float(Twips::fromPixels(m_image.width())));
    setHeight(float(Twips::fromPixels(m_image.height())));
}

void Image::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    // A metafile is drawn at the size it is shown at, not scaled from pixels of another size.
    const QByteArray& metafile = m_picture.metafileSource();
    const QSize shown = m_stretch ? size() : m_image.size();
    // The metafile is rendered again only when the size differs, so repaints at an unchanged size
    // reuse m_image. A failed render keeps the earlier pixels.
    if (!metafile.isEmpty() && !shown.isEmpty() &&
        m_image.size() != MetafileReader::drawingSize(shown)) {
        const QImage drawn = MetafileReader::render(metafile, MetafileReader::drawingSize(shown));
        if (!drawn.isNull()) m_image = drawn;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_stretch)
        painter.drawImage(rect(), m_image);
    else
        painter.drawImage(0, 0, m_image);
}

const PropertyTable& Image::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        // Writes through the table use the same setters, so they also refit and repaint.
        t.add<Image>("Stretch", &Image::Stretch, &Image::setStretch)
            .add<Image>("Picture", &Image::picture, &Image::setPicture);
        return t;
    }();
    return table;
}

} // namespace korvane
