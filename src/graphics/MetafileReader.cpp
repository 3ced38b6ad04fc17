#include "graphics/MetafileReader.h"

#include "graphics/EmfPlayer.h"
#include "graphics/MetafileCanvas.h"
#include "graphics/PixelRows.h"
#include "graphics/RasterImage.h"
#include "graphics/WmfPlayer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace korvane {

namespace {

// The work a picture may cost: this many times its own pixels, and a fixed amount for small
// pictures with many records.
constexpr int64_t kCoverings = 16;
constexpr int64_t kBaseWork = 4 * 1024 * 1024;

// A size in pixels from a size in inches, made to fit the largest side.
QSize fitted(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return {};
    const double scale = std::min(1.0, MetafileReader::kMaxSide / std::max(width, height));
    return QSize(std::max(1, int(std::lround(width * scale))),
                 std::max(1, int(std::lround(height * scale))));
}

bool usable(QByteArrayView data) {
    return data.size() <= MetafileReader::kMaxInputBytes;
}

} // namespace

bool MetafileReader::recognises(QByteArrayView data) {
    return usable(data) && (WmfPlayer::recognises(data) || EmfPlayer::recognises(data));
}

QSize MetafileReader::naturalSize(QByteArrayView data) {
    if (!usable(data)) return {};
    if (const auto h = EmfPlayer::header(data)) {
        const QRectF frame = h->frameMillimetres.normalized();
        if (frame.width() > 0 && frame.height() > 0)
            return fitted(frame.width() * 96 / 25.4, frame.height() * 96 / 25.4);
        const QRectF bounds = h->boundsDevice.normalized();
        return fitted(bounds.width(), bounds.height());
    }
    if (const auto f = WmfPlayer::frame(data)) {
        const QRectF box = f->logical.normalized();
        return fitted(box.width() * 96 / f->unitsPerInch, box.height() * 96 / f->unitsPerInch);
    }
    return {};
}

QImage MetafileReader::render(QByteArrayView data, QSize size) {
    if (!recognises(data)) return {};
    if (size.isEmpty()) size = naturalSize(data);
    if (size.isEmpty()) return {};
    size = fitted(size.width(), size.height());
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    picture.fill(Qt::transparent);
    const int64_t budget = kCoverings * size.width() * size.height() + kBaseWork;
    {
        MetafileCanvas canvas(picture, budget);
        if (const auto h = EmfPlayer::header(data)) {
            // The frame, measured on the records' device, fills the picture.
            QRectF frame(h->frameMillimetres.left() * h->deviceUnitsPerMmX,
                         h->frameMillimetres.top() * h->deviceUnitsPerMmY,
                         h->frameMillimetres.width() * h->deviceUnitsPerMmX,
                         h->frameMillimetres.height() * h->deviceUnitsPerMmY);
            if (!(frame.width() > 0 && frame.height() > 0)) frame = h->boundsDevice;
            if (!(frame.width() > 0 && frame.height() > 0)) return {};
            QTransform place;
            place.scale(size.width() / frame.width(), size.height() / frame.height());
            place.translate(-frame.left(), -frame.top());
            canvas.setDeviceToTarget(place);
            EmfPlayer::play(data, canvas);
        } else {
            const auto f = WmfPlayer::frame(data);
            if (!f) return {};
            // The frame fills the picture until the records set a window of their own.
            canvas.setMapMode(MetafileCanvas::Anisotropic);
            canvas.setWindowOrigin(f->logical.topLeft());
            canvas.setWindowExtent(f->logical.size());
            canvas.setViewportExtent(QSizeF(size));
            WmfPlayer::play(data, canvas);
        }
    }
    return picture;
}

QSize MetafileReader::shownBound() {
    // The screen is asked on the thread of the user interface only; a picture loaded on another
    // thread takes the size last seen there.
    static std::atomic<int64_t> lastSeen{0};
    QCoreApplication* app = QCoreApplication::instance();
    if (qobject_cast<QGuiApplication*>(app) != nullptr &&
        QThread::currentThread() == app->thread()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize size = screen->size();
            if (!size.isEmpty()) lastSeen = int64_t(size.width()) << 32 | uint32_t(size.height());
        }
    }
    const int64_t seen = lastSeen;
    const QSize bound(int(seen >> 32), int(seen & 0xFFFFFFFF));
    return bound.isEmpty() ? QSize(kMaxSide, kMaxSide) : bound.boundedTo({kMaxSide, kMaxSide});
}

QSize MetafileReader::drawingSize(QSize shown) {
    if (shown.isEmpty()) return {};
    const QSize bound = shownBound();
    if (shown.width() <= bound.width() && shown.height() <= bound.height()) return shown;
    return shown.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool MetafileReader::load(QByteArrayView data, RasterImage& image, QSize size) {
    if (!recognises(data)) return false;
    if (size.isEmpty()) size = naturalSize(data);
    // Drawn no larger than it can be shown: a huge frame costs no more than the screen.
    const QImage picture = render(data, drawingSize(size));
    if (picture.isNull() || !image.create(picture.width(), picture.height())) return false;
    copyRowsBottomUp(picture, image);
    image.setHasAlpha(true);
    image.setImageType(10);
    image.setMetafileSource(data.toByteArray());
    return true;
}

} // namespace korvane
