/*
 * Collects one picture at a time, decodes it when its group ends, and keeps the images until they
 * are handed over. The word and digit calls fill m_picture; finish empties it, decodes what was
 * gathered and adds it to the document's totals. The show call must follow the finish that gave
 * the picture, as it builds the name from the count finish has just raised. Taking the images
 * leaves the totals alone, so later names do not repeat earlier ones.
 */
#include "controls/text/RtfPictureReader.h"

#include "controls/text/RtfScanner.h"

namespace korvane {

void RtfPictureReader::word(RtfWord word, int parameter) {
    switch (word) {
    case RtfWord::PictureWidth:
        m_picture.width = parameter;
        return;
    case RtfWord::PictureHeight:
        m_picture.height = parameter;
        return;
    case RtfWord::PictureGoalWidth:
        m_picture.goalWidth = parameter;
        return;
    case RtfWord::PictureGoalHeight:
        m_picture.goalHeight = parameter;
        return;
    case RtfWord::PictureScaleX:
        m_picture.scaleX = parameter;
        return;
    case RtfWord::PictureScaleY:
        m_picture.scaleY = parameter;
        return;
    case RtfWord::PngData:
        m_picture.kind = RtfPicture::Kind::Png;
        return;
    case RtfWord::JpegData:
        m_picture.kind = RtfPicture::Kind::Jpeg;
        return;
    case RtfWord::BitmapData:
        m_picture.kind = RtfPicture::Kind::Bitmap;
        return;
    case RtfWord::WmfData:
        m_picture.kind = RtfPicture::Kind::Wmf;
        return;
    case RtfWord::EmfData:
        m_picture.kind = RtfPicture::Kind::Emf;
        return;
    default:
        return;
    }
}

void RtfPictureReader::digit(char c) {
    const int v = RtfScanner::hexDigit(c);
    // A byte that is no digit leaves a pending half in place, so a line break may split a pair.
    if (v < 0) return;
    if (m_nibble < 0) {
        m_nibble = v;
    } else {
        // The first digit is the high half: '4' then '1' gives 4 * 16 + 1 = 65.
        m_picture.append(char(m_nibble * 16 + v));
        m_nibble = -1;
    }
}

std::optional<RtfPicture::Decoded> RtfPictureReader::finish() {
    // An odd last digit is dropped here; start does not clear it, so it would otherwise pair with
    // the next picture's first digit.
    m_nibble = -1;
    const RtfPicture picture = std::move(m_picture);
    m_picture = RtfPicture{};
    // Checked before decoding, so the picture that crosses the pixel limit is still shown and the
    // ones after it cost nothing.
    if (m_count >= kMaxPictures || m_pixels >= kMaxPicturePixels) return std::nullopt;
    RtfPicture::Decoded decoded = picture.decode();
    if (decoded.image.isNull()) return std::nullopt;
    ++m_count;
    m_pixels += int64_t(decoded.image.width()) * decoded.image.height();
    return decoded;
}

QTextImageFormat RtfPictureReader::show(RtfPicture::Decoded decoded) {
    const QString name = QStringLiteral("korvane-rtf-picture:%1").arg(m_count);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(decoded.shown.width());
    format.setHeight(decoded.shown.height());
    m_images.emplace_back(name, std::move(decoded.image));
    return format;
}

std::vector<std::pair<QString, QImage>> RtfPictureReader::takeImages() {
    std::vector<std::pair<QString, QImage>> images = std::move(m_images);
    m_images.clear();
    return images;
}

} // namespace korvane
