/*
 * Draws one numbered grey picture per second, has GStreamer encode them as a movie, and reads the
 * second back from the grey of a decoded frame. Writing and reading share kGreyStep, so they stay
 * in step when it changes.
 */
#include "support/ui/RampMovie.h"

#include "controls/media/VideoFrameRows.h"
#include "support/MediaEncoder.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QVideoFrame>

#include <cmath>
#include <vector>

namespace korvane::test {

namespace {

// Rounding to the nearest step absorbs coding errors below 6 levels: second 5 is drawn as 60, and
// a decoded 65 still gives 5.
constexpr int kGreyStep = 12;

} // namespace

QString RampMovie::write(Kind kind, const QString& folder, int seconds) {
    const QString frames = QDir(folder).filePath(QStringLiteral("ramp-frames"));
    // With 21 seconds the last picture has k = 20 and grey 240, which fits a colour channel.
    if (seconds < 1 || seconds > 21 || !QDir().mkpath(frames)) return {};
    for (int k = 0; k < seconds; ++k) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(QColor(kGreyStep * k, kGreyStep * k, kGreyStep * k));
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(QRect(40, 20, 100, 70), Qt::AlignCenter, QString::number(k));
        painter.end();
        // Two digits padded with zero match the r%02d.png pattern the pipeline reads, starting at
        // r00.png.
        if (!image.save(QDir(frames).filePath(QStringLiteral("r%1.png").arg(k, 2, 10, QChar('0')))))
            return {};
    }
    const bool avi = kind == Kind::MjpegAvi;
    const QString path =
        QDir(folder).filePath(avi ? QStringLiteral("ramp.avi") : QStringLiteral("ramp.mp4"));
    // The encoder takes the layout closest to the pictures' RGB (x264: 4:4:4).
    const QString encoder =
        avi ? QStringLiteral("jpegenc ! avimux") : QStringLiteral("x264enc ! mp4mux");
    // The frames' pattern is given to GStreamer as it is (not through QString::arg, which would
    // take "%02" for a place marker).
    const QString source = QStringLiteral("multifilesrc location=") + frames +
                           QStringLiteral("/r%02d.png index=0 caps=image/png,framerate=1/1 ! "
                                          "pngdec ! videoconvert ! videorate ! "
                                          "video/x-raw,framerate=5/1");
    if (!encodeWithGstreamer(source, encoder, path)) return {};
    return path;
}

int RampMovie::secondShown(const QVideoFrame& shown) {
    // Mapping needs a frame that is not const, so a copy of the handle is mapped.
    QVideoFrame frame = shown;
    if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly)) return -1;
    // A pixel of the bottom-left corner, away from the number.
    VideoFrameRows rows;
    int second = -1;
    if (rows.open(frame)) {
        std::vector<QRgb> row(size_t(frame.width()));
        // Row 114 of 120 lies below the number's rectangle, which ends at row 89, so pixel 4 there
        // is plain grey.
        rows.convert(frame.height() - 6, row.data());
        second = int(std::lround(qGreen(row[4]) / double(kGreyStep)));
    }
    // Reached also when the rows could not be opened, so each successful map is undone; the result
    // is then still -1.
    frame.unmap();
    return second;
}

} // namespace korvane::test
