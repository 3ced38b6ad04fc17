#include "controls/media/VideoArea.h"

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

void VideoArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QVideoFrame frame = m_frame;
    if (!frame.isValid()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    QVideoFrame::PaintOptions options;
    options.backgroundColor = Qt::black;
    options.aspectRatioMode = Qt::IgnoreAspectRatio;
    frame.paint(&painter, QRectF(rect()), options);
}

} // namespace korvane
