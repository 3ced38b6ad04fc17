#include "controls/text/RtfPicture.h"

#include "graphics/DibDecoder.h"
#include "graphics/MetafileReader.h"
#include "toolkit/PictureLoader.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvane {

namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kHundredthsMmPerPixel = 2540.0 / 96;

// A picture file as every other picture of a page is read.
QImage decodeFile(const QByteArray& bytes) {
    const std::optional<Picture> picture = PictureLoader::LoadPictureData(bytes);
    return picture ? PictureLoader::toImage(*picture) : QImage();
}

} // namespace

QSize RtfPicture::shownSize(QSizeF natural) const {
    double w = goalWidth > 0 ? goalWidth / kTwipsPerPixel : natural.width();
    double h = goalHeight > 0 ? goalHeight / kTwipsPerPixel : natural.height();
    w *= std::clamp(scaleX, 1, 1000) / 100.0;
    h *= std::clamp(scaleY, 1, 1000) / 100.0;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return {};
    const double fit = std::min(1.0, kMaxSide / std::max(w, h));
    return QSize(std::max(1, int(std::lround(w * fit))), std::max(1, int(std::lround(h * fit))));
}

RtfPicture::Decoded RtfPicture::decode() const {
    if (overflowed || data.isEmpty()) return {};
    QImage image;
    switch (kind) {
    case Kind::Png:
    case Kind::Jpeg:
        image = decodeFile(data);
        break;
    case Kind::Bitmap:
        image = DibDecoder::decodePacked(data);
        break;
    case Kind::Wmf:
    case Kind::Emf: {
        // A metafile is drawn at the size it is shown at, so it stays sharp, and never larger
        // than the screen: a tiny file whose frame is huge costs no more than can be seen.
        QSizeF natural(width / kHundredthsMmPerPixel, height / kHundredthsMmPerPixel);
        if (!(natural.width() > 0 && natural.height() > 0))
            natural = MetafileReader::naturalSize(data);
        const QSize shown = shownSize(natural);
        if (shown.isEmpty()) return {};
        QImage drawn = MetafileReader::render(data, MetafileReader::drawingSize(shown));
        if (drawn.isNull()) return {};
        return {std::move(drawn), shown};
    }
    case Kind::Unknown:
        return {};
    }
    if (image.isNull()) return {};
    const QSize size = shownSize(image.size());
    if (size.isEmpty()) return {};
    if (size != image.size())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {std::move(image), size};
}

} // namespace korvane
