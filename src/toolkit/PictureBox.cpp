/*
 * Shows a DrawingSurface in a control. Clearing, drawing and reading pixels go through surface(),
 * which first brings the surface to the widget's present size, and changes to its content are
 * followed by update() so that paintEvent copies the image to the screen. Twips are converted to
 * pixels before they reach the surface.
 */
#include "toolkit/PictureBox.h"

#include "toolkit/OleColor.h"
#include "toolkit/PaintPictureArguments.h"
#include "toolkit/Twips.h"

#include <QPainter>

namespace korvane {

// m_surface is mutable so that const readers such as Point and image() can resize it too.
DrawingSurface& PictureBox::surface() const {
    m_surface.resize(size());
    return m_surface;
}

PictureBox::PictureBox(QWidget* parent) : Control(parent) {
    // The surface takes a resolved colour, not the OLE number, so the default m_backColor has to
    // be handed over once here.
    m_surface.setBackColor(OleColor::toQColor(m_backColor));
}

void PictureBox::setPicture(const Picture& picture) {
    m_surface.setPicture(picture);
    update();
}

bool PictureBox::setBorderStyle(int16_t style) {
    if (style != 0 && style != 1) return false;
    m_borderStyle = style;
    update();
    return true;
}

void PictureBox::setBackColor(int32_t colour) {
    m_backColor = colour;
    m_surface.setBackColor(OleColor::toQColor(colour));
    update();
}

void PictureBox::Cls() {
    surface().Cls();
    update();
}

bool PictureBox::PaintPicture(const Picture& picture, float x, float y, float width, float height,
                              float sourceX, float sourceY, float sourceWidth, float sourceHeight) {
    const PaintPictureArguments args(picture, x, y, width, height, sourceX, sourceY, sourceWidth,
                                     sourceHeight);
    const bool drawn = surface().PaintPicture(args.image, args.target, args.source);
    update();
    return drawn;
}

int32_t PictureBox::Point(float x, float y) const {
    return surface().Point(Twips::toPixels(x), Twips::toPixels(y));
}

void PictureBox::resizeEvent(QResizeEvent*) {
    m_surface.resize(size());
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface().image());
    if (m_borderStyle == 1) {
        // The border is painted on the widget only, so it is not part of the surface's image and
        // Point does not read it.
        painter.setPen(OleColor::systemColor(16));
        // A one-pixel pen outlines a rectangle one pixel beyond its size, so a 100 by 50 widget
        // draws 99 by 49 to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

const PropertyTable& PictureBox::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<PictureBox>("AutoRedraw", &PictureBox::AutoRedraw, &PictureBox::setAutoRedraw)
            .add<PictureBox>("BorderStyle", &PictureBox::BorderStyle, &PictureBox::setBorderStyle)
            .add<PictureBox>("BackColor", &PictureBox::BackColor, &PictureBox::setBackColor)
            .add<PictureBox>("Picture", &PictureBox::picture, &PictureBox::setPicture);
        t.addMethod<PictureBox>(
            "Cls", [](PictureBox& box, const QVariantList&) -> std::optional<QVariant> {
                box.Cls();
                // This is an optional holding an empty QVariant, not the nullopt that the Point
                // entry below returns for arguments it cannot use.
                return QVariant();
            });
        t.addMethod<PictureBox>(
            "Point", [](PictureBox& box, const QVariantList& args) -> std::optional<QVariant> {
                if (args.size() != 2) return std::nullopt;
                const auto x = vconv::toSingle(args.at(0));
                const auto y = vconv::toSingle(args.at(1));
                if (!x || !y) return std::nullopt;
                return QVariant(box.Point(*x, *y));
            });
        return t;
    }();
    return table;
}

} // namespace korvane
