#include "controls/buttons/ButtonCanvas.h"
#include "controls/buttons/CandyButton.h"
#include "controls/buttons/ContainerBackColour.h"
#include "core/CharsetText.h"
#include "toolkit/ColourKit.h"
#include "toolkit/ShownText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

constexpr int32_t kGreyText = int32_t(0x80000011);

QColor toQColor(int32_t colour) {
    const int32_t plain = ColourKit::translate(colour);
    return QColor(ColourKit::red(plain), ColourKit::green(plain), ColourKit::blue(plain));
}

// The picture's shape filled with one colour, its transparency kept.
QImage silhouette(const QImage& source, int32_t colour) {
    QImage shape = source.convertToFormat(QImage::Format_ARGB32);
    const QColor fill = toQColor(colour);
    for (int y = 0; y < shape.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < shape.width(); ++x)
            row[x] = qRgba(fill.red(), fill.green(), fill.blue(), qAlpha(row[x]));
    }
    return shape;
}

// The disabled look of text and pictures: a light copy one pixel down and right under a grey one.
template <class Draw> void embossed(QPainter& painter, Draw draw) {
    draw(QPoint(1, 1), toQColor(int32_t(0x80000014)));
    draw(QPoint(0, 0), toQColor(int32_t(0x80000010)));
}

} // namespace

void CandyButton::redraw(int state) {
    if (m_checked) state = CandyFaces::Checked;
    if (!m_ready) return;
    m_faceState = state;
    m_faceStale = true;
    update();
}

const QImage& CandyButton::face() {
    if (m_ready && (m_faceStale || m_face.size() != size())) drawFace();
    return m_face;
}

void CandyButton::drawFace() {
    m_faceStale = false;
    const int state = m_faceState;
    const QSize pixels = size();
    if (pixels.isEmpty()) {
        m_face = QImage();
        return;
    }
    m_face = QImage(pixels, QImage::Format_RGB32);
    // Where no face pixel is painted the button shows its container's background.
    m_face.fill(ColourKit::toPixel(containerBackColour(*this)));
    {
        ButtonCanvas canvas(m_face);
        CandyFaces::Input in;
        in.style = m_style;
        in.state = state;
        in.width = pixels.width();
        in.height = pixels.height();
        in.up = m_colorButtonUp;
        in.hover = m_colorButtonHover;
        in.down = m_colorButtonDown;
        in.bright = m_colorBright;
        in.borderBrightness = m_borderBrightness;
        in.enabled = m_enabled;
        in.cornerSize = m_cornerSize;
        in.inner = m_inner;
        in.containerBack = containerBackColour(*this);
        CandyFaces::paint(canvas, in);
    }
    drawIconAndCaption(state);
}

void CandyButton::DrawIconWCaption(int state) {
    face();
    drawIconAndCaption(state);
    update();
}

void CandyButton::drawIconAndCaption(int state) {
    if (m_face.isNull()) return;
    const int w = m_face.width();
    const int h = m_face.height();
    const QImage picture = pictureImage(m_picture);
    // A picture without pixels (missing, unreadable or of a kind that cannot be drawn) leaves
    // the caption alone on the face.
    const bool drawPicture = !picture.isNull();
    const int iconW = drawPicture ? std::clamp(m_picture.pixelWidth(), 0, 1 << 15) : 0;
    const int iconH = drawPicture ? std::clamp(m_picture.pixelHeight(), 0, 1 << 15) : 0;
    const QFontMetrics metrics(QWidget::font());
    // The caption as the button's font shows it: read again in its character set's code page.
    // It is one line, measured and drawn no longer than a line can show.
    const QString caption = CharsetText::asShown(ShownText::line(m_caption), FontCharset());
    const int textW = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption);
    const int textH = caption.isEmpty() ? 0 : metrics.height();

    int iconX = 0;
    int iconY = 0;
    int textX = 0;
    int textY = 0;
    const int edge = m_cornerSize == 0 ? 8 : m_cornerSize;
    switch (m_pictureAlignment) {
    case 0: // picture above the caption
        iconX = (w - iconW) / 2 + 1;
        iconY = (h - (iconH + textH)) / 2 + 1;
        textX = std::abs(w / 2 - textW / 2);
        textY = std::abs(h / 2 + iconH / 2 - textH / 2);
        break;
    case 1: // picture below the caption
        iconX = (w - iconW) / 2;
        iconY = (h - (iconH - textH)) / 2 + 1;
        textX = std::abs(w / 2 - textW / 2);
        textY = std::abs(h / 2 - (iconH + textH) / 2);
        break;
    case 2: // picture at the left edge, caption centred on the whole face
    case 3: // picture at the right edge
        iconX = m_pictureAlignment == 2 ? edge : w - edge - iconW;
        iconY = (h - iconH) / 2 + 1;
        textX = std::abs(w / 2 - textW / 2);
        textY = std::abs(h / 2 - textH / 2);
        break;
    default:
        break;
    }
    if (state == CandyFaces::Pressed) {
        ++iconX;
        ++iconY;
        ++textX;
        ++textY;
    }

    QPainter painter(&m_face);
    if (!caption.isEmpty()) {
        painter.setFont(QWidget::font());
        const auto drawText = [&](QPoint offset, const QColor& colour) {
            painter.setPen(colour);
            painter.drawText(QRect(QPoint(textX, textY) + offset, QSize(textW + 1, textH)),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
        };
        if (!m_enabled) {
            embossed(painter, drawText);
        } else {
            const bool highlight = state == CandyFaces::Hover && m_captionHighLite;
            drawText({}, toQColor(highlight ? m_captionHighLiteColor : m_foreColor));
        }
    }
    if (drawPicture) {
        const QRect target(iconX, iconY, iconW, iconH);
        if (!m_enabled) {
            embossed(painter, [&](QPoint offset, const QColor& colour) {
                painter.drawImage(target.translated(offset),
                                  silhouette(picture, ColourKit::rgb(colour.red(), colour.green(),
                                                                     colour.blue())));
            });
        } else if (state == CandyFaces::Hover && m_iconHighLite) {
            painter.drawImage(target, silhouette(picture, m_iconHighLiteColor));
        } else {
            painter.drawImage(target, picture);
        }
    }
    painter.end();
}

void CandyButton::updateRegions() {
    m_inner.reset();
    const int w = width();
    const int h = height();
    if (CandyShape::rounded(m_style)) {
        m_cornerSize = CandyShape::cornerSize(m_style, w, h, m_cornerSize);
        const CandyShape outline(0, 0, w, h, m_cornerSize);
        m_inner = CandyShape(1, 1, w - 2, h - 2, m_cornerSize);
        const QRegion region = outline.region();
        // The shape is asked for at every paint: the window is given a new one only when it
        // changed, so that giving it does not ask for another paint.
        if (!m_hasWindowRegion || region != m_windowRegion) {
            m_windowRegion = region;
            m_hasWindowRegion = true;
            setMask(region);
        }
    } else if (m_hasWindowRegion) {
        m_hasWindowRegion = false;
        m_windowRegion = QRegion();
        clearMask();
    }
}

void CandyButton::paintEvent(QPaintEvent*) {
    const QImage& shown = face();
    QPainter painter(this);
    if (!shown.isNull()) painter.drawImage(0, 0, shown);
}

} // namespace korvane
