/*
 * Draws the loaded picture through one frame rectangle held in twips: loading, zooming, panning
 * and centring change that frame, and paintEvent turns it into pixels. The stretch flag picks the
 * drawing mode. When it is off, the picture is drawn at its own size from the frame's corner; when
 * it is on, the picture is scaled to fill the frame. A zoom sets the flag and actualSize clears
 * it.
 */
#include "windows/PictureViewer.h"

#include "controls/buttons/PushButton.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"
#include "windows/ScreenPlacement.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace korvane {

PictureViewer::PictureViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PictureViewer"));
    setWindowTitle(QStringLiteral("Korvane Picture Viewer"));
    // Closing also deletes the object, so an instance has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    resize(Twips::toPixels(11385), Twips::toPixels(8805));
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(shade);
    struct Tool {
        const char* caption;
        int left;
        void (PictureViewer::*action)();
    };
    const Tool tools[] = {{"-", 0, &PictureViewer::zoomOut},
                          {"+", 600, &PictureViewer::zoomIn},
                          {"1:1", 1200, &PictureViewer::actualSize}};
    for (const Tool& tool : tools) {
        auto* button = new PushButton(this);
        button->setCaption(QString::fromLatin1(tool.caption));
        // The buttons do not take the keyboard focus, so the arrow keys still reach keyPressEvent
        // after a click.
        button->setFocusPolicy(Qt::NoFocus);
        button->Move(float(tool.left), 60, 555, 495);
        button->events().Click = [this, action = tool.action] { (this->*action)(); };
    }
    centre();
}

bool PictureViewer::showPicture(const QString& path) {
    const std::optional<Picture> loaded = PictureLoader::LoadPicture(path);
    QImage image = loaded ? PictureLoader::toImage(*loaded) : QImage();
    const bool ok = !image.isNull();
    if (ok) {
        m_picture = std::move(image);
        // naturalSize sets the size alone; the frame's corner stays where it is. While stretched,
        // the frame is kept whatever the new picture's proportions.
        if (!m_stretch) naturalSize();
    }
    // In the middle of the screen when first shown; later pictures leave the window where it is.
    if (!isVisible()) ScreenPlacement::centreOnScreen(*this);
    show();
    // show() does not repaint a window that is already visible, so a later picture needs this.
    update();
    return ok;
}

void PictureViewer::naturalSize() {
    if (m_picture.isNull()) return;
    m_frame.setSize(
        QSizeF(Twips::fromPixels(m_picture.width()), Twips::fromPixels(m_picture.height())));
}

// Works from the frame, not the picture: 3255 by 2415 zoomed in gains 3255 / 2415 * 100, about
// 134.8, in width and 100 in height, which gives about 3389.8 by 2515 in the same ratio.
void PictureViewer::zoom(double sign) {
    m_stretch = true;
    const double w = m_frame.width();
    const double h = m_frame.height();
    double newW = w;
    double newH = h;
    // A side of 0 cannot give the ratio: the longer side then keeps its value.
    if (w > h) {
        if (h != 0) newW = w + sign * w / h * kZoomStep;
        newH = h + sign * kZoomStep;
    } else if (w < h) {
        if (w != 0) newH = h + sign * h / w * kZoomStep;
        newW = w + sign * kZoomStep;
    }
    // A side that would turn negative keeps its value; the other still changes.
    if (newW >= 0) m_frame.setWidth(newW);
    if (newH >= 0) m_frame.setHeight(newH);
    centre();
}

void PictureViewer::zoomIn() {
    zoom(+1);
}

void PictureViewer::zoomOut() {
    zoom(-1);
}

void PictureViewer::actualSize() {
    m_stretch = false;
    naturalSize();
    centre();
}

// Halves are floored to whole twips: an outer width of 11385 and a frame width of 3255 give 5692 -
// 1627 = 4065. A frame larger than the window gets a negative corner.
void PictureViewer::centre() {
    const QRect outer = frameGeometry();
    const double outerW = Twips::fromPixels(outer.width());
    const double outerH = Twips::fromPixels(outer.height());
    m_frame.moveTo(std::floor(outerW / 2) - std::floor(m_frame.width() / 2),
                   std::floor(outerH / 2) - std::floor(m_frame.height() / 2));
    update();
}

void PictureViewer::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    const QRectF target(m_frame.x() / Twips::kPerPixel, m_frame.y() / Twips::kPerPixel,
                        m_frame.width() / Twips::kPerPixel, m_frame.height() / Twips::kPerPixel);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
    if (m_stretch)
        painter.drawImage(target, m_picture);
    else
        painter.drawImage(target.topLeft(), m_picture);
}

void PictureViewer::keyPressEvent(QKeyEvent* event) {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        panUp();
        break;
    case Qt::Key_Down:
        panDown();
        break;
    case Qt::Key_Right:
        panRight();
        break;
    case Qt::Key_Left:
        panLeft();
        break;
    case Qt::Key_Plus:
        // Plus and minus from the main keys end here without effect and are not passed on to
        // QWidget.
        if (keypad) zoomIn();
        break;
    case Qt::Key_Minus:
        if (keypad) zoomOut();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PictureViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize centres the frame again, which drops any panning done before.
    centre();
}

} // namespace korvane
