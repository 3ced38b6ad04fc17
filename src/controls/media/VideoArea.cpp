#include "controls/media/VideoArea.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>

namespace korvane {

VideoArea::VideoArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoArea::showFrame(const QVideoFrame& frame) {
    m_frame = frame;
    update();
    emit frameShown(frame);
}

void VideoArea::setAspectRatioMode(Qt::AspectRatioMode mode) {
    m_aspect = mode;
    update();
}

void VideoArea::setFullScreen(bool on) {
    if (on == isFullScreen()) return;
    if (on) {
        m_placeBeforeFullScreen = geometry();
        setWindowFlag(Qt::Window, true);
        showFullScreen();
    } else {
        setWindowFlag(Qt::Window, false);
        setGeometry(m_placeBeforeFullScreen);
        show();
    }
    emit fullScreenChanged(on);
}

void VideoArea::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        setFullScreen(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Where the frame goes: the whole area, or the frame's shape scaled to fit it (with bars) or to
// fill it (cut at the edges), centred. A picture far taller than wide, or wider than tall, keeps
// a pixel of its narrow side rather than vanishing.
QRect VideoArea::pictureRect() const {
    if (m_aspect == Qt::IgnoreAspectRatio || m_frame.size().isEmpty()) return rect();
    QRect picture(QPoint(), m_frame.size().scaled(size(), m_aspect).expandedTo(QSize(1, 1)));
    picture.moveCenter(rect().center());
    return picture;
}

void VideoArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QVideoFrame frame = m_frame;
    if (!frame.isValid()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QRect picture = pictureRect();
    if (picture != rect()) {
        const QRegion bars = QRegion(rect()).subtracted(picture);
        for (const QRect& bar : bars)
            painter.fillRect(bar, Qt::black);
    }
    // A frame the painter cannot read shows black: the video library's own drawing renders
    // through OpenGL, drawn in software where there is no graphics processor.
    if (!m_painter.paint(painter, frame, picture)) painter.fillRect(picture, Qt::black);
}

} // namespace korvane
