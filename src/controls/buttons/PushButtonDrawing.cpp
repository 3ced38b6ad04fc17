#include "controls/buttons/ButtonCanvas.h"
#include "controls/buttons/ContainerBackColour.h"
#include "controls/buttons/PushButton.h"
#include "controls/buttons/PushButtonFaces.h"
#include "core/CharsetText.h"
#include "toolkit/ColourKit.h"
#include "toolkit/ShownText.h"
#include "toolkit/Twips.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

namespace korvane {

namespace {

constexpr int32_t kGreyText = int32_t(0x80000011);
constexpr int kMinimumTwips = 220;

// A grey copy of a picture: every pixel's channels become their mean, transparency kept.
QImage greyed(const QImage& source) {
    QImage grey = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x])) / 3;
            row[x] = qRgba(level, level, level, qAlpha(row[x]));
        }
    }
    return grey;
}

// The picture with every pixel of the key colour made transparent.
QImage keyedOut(const QImage& source, int32_t key) {
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb match = qRgb(ColourKit::red(key), ColourKit::green(key), ColourKit::blue(key));
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((row[x] | 0xFF000000u) == match) row[x] = 0;
        }
    }
    return keyed;
}

} // namespace

void PushButton::redraw() {
    // A checked check-box button shows, and reports, the pressed state at once.
    if (m_checkBoxMode && m_value) m_buttonState = 2;
    m_faceStale = true;
    update();
}

const QImage& PushButton::face() {
    if (m_faceStale || m_face.size() != size()) drawFace();
    return m_face;
}

void PushButton::drawFace() {
    m_faceStale = false;
    const QSize pixels = size();
    if (pixels.isEmpty()) {
        m_face = QImage();
        return;
    }
    m_face = QImage(pixels, QImage::Format_RGB32);
    // Styles 5 and 6 stand on the container's background; the others on the button face.
    const int32_t clear = (m_buttonStyle == 5 || m_buttonStyle == 6)
                              ? containerBackColour(*this)
                              : ColourKit::translate(ColourKit::kButtonFace);
    m_face.fill(ColourKit::toPixel(clear));

    // The caption is placed first, so that the focus outline of this face surrounds the caption
    // as it is now drawn.
    const QImage picture = pictureImage(m_picture);
    const PushButtonLayout layout = captionLayout(picture);
    if (layout.captionRect) m_captionRect = *layout.captionRect;

    ButtonCanvas canvas(m_face);
    PushButtonFaces::Input in;
    in.style = m_buttonStyle;
    in.state = m_buttonState;
    in.checked = m_checkBoxMode && m_value;
    in.enabled = m_enabled;
    in.hasFocus = m_hasFocus;
    in.displayAsDefault = m_displayAsDefault;
    in.mouseOver = m_mouseOver;
    in.showFocusRect = m_showFocusRect;
    in.userMode = m_userMode;
    in.back = ColourKit::translate(m_backColor);
    in.captionRect = m_captionRect;
    const PushButtonFaces::Result result = PushButtonFaces::paint(canvas, in);
    if (result.rebuildRegion) setRegion();
    drawCaptionAndPicture(canvas, layout, picture, result.foreColor);
}

QString PushButton::shownCaption() const {
    // The caption is one line, measured and drawn no longer than a line can show.
    return CharsetText::asShown(ShownText::line(m_caption), FontCharset());
}

PushButtonLayout PushButton::captionLayout(const QImage& picture) const {
    const QFontMetrics metrics(QWidget::font());
    PushButtonLayout::Input in;
    in.width = width();
    in.height = height();
    in.textWidth = metrics.horizontalAdvance(shownCaption());
    in.textHeight = metrics.height();
    in.hasPicture = !picture.isNull();
    in.pictureSide = PushButtonLayout::pictureSide(m_picture.pixelHeight());
    in.pictureAlign = m_pictureAlign;
    in.captionAlign = m_captionAlign;
    in.hasAccessKey = m_accessKey.has_value();
    in.style = m_buttonStyle;
    in.pressed = m_buttonState == 2;
    return PushButtonLayout::compute(in);
}

void PushButton::drawCaptionAndPicture(ButtonCanvas& canvas, const PushButtonLayout& layout,
                                       const QImage& picture,
                                       std::optional<int32_t> captionColour) {
    const bool hasPicture = !picture.isNull();
    const int pictureSide = PushButtonLayout::pictureSide(m_picture.pixelHeight());
    QPainter& painter = canvas.painter();
    const int side = pictureSide;
    if (hasPicture && side > 0) {
        const QRect square(layout.picture, QSize(side, side));
        const bool icon = m_picture.Type() == Picture::Icon;
        if (!m_enabled) {
            // The grey picture keeps the transparent parts of the colour one; the stored mask
            // colour is only read.
            const QImage source =
                (!icon && m_useMaskColor) ? keyedOut(picture, m_maskColor) : picture;
            painter.drawImage(square, greyed(source));
        } else if (icon) {
            painter.drawImage(layout.picture, picture);
        } else if (m_useMaskColor) {
            painter.drawImage(layout.picture, keyedOut(picture, m_maskColor),
                              QRect(0, 0, side, side));
        } else {
            painter.drawImage(square, picture);
        }
    }

    const int32_t colour = m_enabled ? captionColour.value_or(ColourKit::translate(m_foreColor))
                                     : ColourKit::translate(kGreyText);
    painter.save();
    painter.setClipRect(layout.captionBox);
    painter.setFont(QWidget::font());
    painter.setPen(
        QColor(ColourKit::red(colour), ColourKit::green(colour), ColourKit::blue(colour)));
    // One line, never wrapped: the box is one line high and as wide as the caption's rounded
    // advance, so a wrap, set off by that rounding, would only hide the caption's last words.
    painter.drawText(layout.captionBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                     shownCaption());
    painter.restore();
}

void PushButton::setRegion() {
    const QRect all = rect();
    QRegion region(all);
    if (PushButtonFaces::rounded(m_buttonStyle) && all.width() > 2 && all.height() > 2) {
        // A rounded rectangle with a corner of three pixels leaves out the corner pixels.
        for (const QPoint corner :
             {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()})
            region -= QRegion(QRect(corner, QSize(1, 1)));
    }
    // The same shape again is not given: giving it would ask for another paint.
    if (region != mask()) setMask(region);
}

void PushButton::resizeHandling() {
    if (Height() < kMinimumTwips) setHeight(kMinimumTwips);
    if (Width() < kMinimumTwips) setWidth(kMinimumTwips);
    setRegion();
    redraw();
}

void PushButton::paintEvent(QPaintEvent*) {
    const QImage& shown = face();
    QPainter painter(this);
    painter.drawImage(0, 0, shown);
}

} // namespace korvane
