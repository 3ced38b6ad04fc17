#include "controls/media/VideoArea.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVideoSink>

namespace korvane {

VideoArea::VideoArea(QWidget* parent) : QWidget(parent), m_sink(new QVideoSink(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoArea::onFrame);
}

void VideoArea::onFrame(const QVideoFrame& frame) {
    m_frame = frame;
    update();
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

void VideoArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QVideoFrame frame = m_frame;
    if (!frame.isValid()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    QVideoFrame::PaintOptions options;
    options.backgroundColor = Qt::black;
    options.aspectRatioMode = m_aspect;
    frame.paint(&painter, QRectF(rect()), options);
}

} // namespace korvane
