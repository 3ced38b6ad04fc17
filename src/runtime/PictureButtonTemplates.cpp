#include "runtime/PictureButtonTemplates.h"

#include "controls/buttons/ThreePictureButton.h"
#include "controls/buttons/Tile.h"
#include "runtime/TemplateElement.h"

#include <QPainter>

namespace korvane::PictureButtonTemplates {

namespace {

// The away picture a page button keeps when its page gives none: a round blue face of 48 x 55
// pixels on white, which is the mask colour, so the button is round.
Picture defaultFace() {
    QImage image(48, 55, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 110, 200));
    painter.drawEllipse(QRect(1, 4, 46, 46));
    painter.end();
    return Picture::fromBitmap(image);
}

} // namespace

Tile* tile(QWidget* parent) {
    Tile* element = hiddenNamedControl<Tile>(parent, QStringLiteral("metrodes1"));
    element->Move(7200, 4200, 3495, 1575);
    element->setBackColor(0xFFC0FF);
    element->setBorderColor(0xE47A23);
    element->setBorderTransparency(0);
    element->setBackTransparency(1);
    return element;
}

ThreePictureButton* threePictureButton(QWidget* parent) {
    auto* element = hiddenNamedControl<ThreePictureButton>(parent, QStringLiteral("imageover"));
    element->initProperties();
    element->Move(element->Left(), element->Top(), 720, 825);
    element->setMaskColor(0xFFFFFF);
    element->setForeColor(0xFFFFFF);
    StdFont font;
    font.setName(QStringLiteral("Arial"));
    font.setSize(8.25f);
    element->setFont(font);
    element->setPictureOnMouseLeave(defaultFace());
    return element;
}

} // namespace korvane::PictureButtonTemplates
