/*
 * Loads a picture, fits the window to it and paints it unscaled from the top left corner. The
 * window's size comes from the picture held, not from the outcome of the load, so a failed load
 * keeps the size of the former picture. Closing deletes the object, so it has to be created with
 * new.
 */
#include "windows/PictureWindow.h"

#include "toolkit/PictureLoader.h"
#include "windows/ScreenPlacement.h"

#include <QPainter>

namespace korvane {

PictureWindow::PictureWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(QStringLiteral("Picture"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kEmptySize);
}

bool PictureWindow::showPicture(const QString& path) {
    const std::optional<Picture> loaded = PictureLoader::LoadPicture(path);
    QImage image = loaded ? PictureLoader::toImage(*loaded) : QImage();
    const bool ok = !image.isNull();
    if (ok) m_picture = std::move(image);
    resize(m_picture.isNull() ? kEmptySize : m_picture.size());
    // Centred on the screen when first shown; later pictures keep the window where it is.
    if (!m_placed) {
        // Follows the resize, because the centring works from the window's current size.
        ScreenPlacement::centreOnScreen(*this);
        m_placed = true;
    }
    show();
    update();
    return ok;
}

void PictureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_picture.isNull()) painter.drawImage(0, 0, m_picture);
}

void PictureWindow::mousePressEvent(QMouseEvent*) {
    close();
}

} // namespace korvane
