/*
 * Builds the bar's picture in layers on one 32-bit image. paint() fills it with the back colour,
 * then calls one helper per layer, each drawing over what is already there. Background and frame
 * write pixels directly through Rows, which clips, so their callers may compute positions outside
 * the image; picture, caption and buttons use a QPainter. Two things tie the order down: the plate
 * copies a column of the bare background, and the caption starts beside the position that
 * paintPicture may have written into the look.
 */
#include "windows/TitleBarPainter.h"

#include "core/Conversions.h"
#include "toolkit/ColourKit.h"
#include "windows/TitleBarButtonFaces.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace korvane {

namespace {

int roundEven(double value) {
    return int(conv::roundHalfEven(value));
}

QRgb pixelOf(int32_t colour) {
    return ColourKit::toPixel(ColourKit::translate(colour));
}

// The rows and points of the background, written straight into the pixels.
class Rows {
  public:
    explicit Rows(QImage& image) : m_image(image) {}

    // A row from a to b, the end left out; fractional ends round to the nearest pixel.
    void row(int y, double a, double b, int32_t colour) {
        if (y < 0 || y >= m_image.height()) return;
        int from = roundEven(a);
        int to = roundEven(b);
        if (from == to) return;
        if (from > to) {
            // Drawn leftwards: the start pixel is set, the end pixel is not.
            std::swap(from, to);
            // Moving both ends up by one keeps the start and drops the end: a row from 7 to 6
            // becomes 6 to 7, then 7 to 8, and sets pixel 7 alone.
            ++from;
            ++to;
        }
        // A row wholly outside the image ends up with `from` at or above `to`, so the loop sets
        // nothing.
        from = std::max(from, 0);
        to = std::min(to, m_image.width());
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        const QRgb pixel = pixelOf(colour);
        for (int x = from; x < to; ++x)
            line[x] = pixel;
    }
    void point(int x, int y, int32_t colour) {
        if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height())
            m_image.setPixel(x, y, pixelOf(colour));
    }
    // A straight line from (x0, y0) to (x1, y1), its end point left out.
    void line(double x0, double y0, double x1, double y1, int32_t colour) {
        const int ax = roundEven(x0), ay = roundEven(y0), bx = roundEven(x1), by = roundEven(y1);
        // One point per pixel of the longer axis leaves no holes; equal ends give 0 steps, so the
        // divisions below are not reached.
        const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
        for (int i = 0; i < steps; ++i)
            point(ax + roundEven(double(bx - ax) * i / steps),
                  ay + roundEven(double(by - ay) * i / steps), colour);
    }

  private:
    QImage& m_image;
};

bool splitStyle(int style) {
    return style >= 1 && style <= 8;
}

// Parts the two gradients along a 45 degree edge: in row k the first reaches split - k (styles 1
// to 4) or split + k (5 to 8), and the second fills the rest. Even styles add three thin stripes
// beside the edge.
void paintSplit(Rows& rows, const TitleBarLook& look, const ColourKit::Steps& first,
                const ColourKit::Steps& second, int band, int split, int sw, int sh) {
    const int style = look.Style;
    const int direction = style <= 4 ? -1 : 1;
    const bool marks = style % 2 == 0;
    const bool marksLater = style == 6 || style == 8;
    const auto drawMarks = [&](int k) {
        const int x = split + direction * k;
        // Each call ends one column left of its start and so sets a single pixel, in the first
        // gradient's colour on the second gradient's side.
        for (const int offset : {2, 6, 11})
            rows.row(k, x + offset, x + offset - 1, first.colourAt(k));
    };
    for (int k = 0; k <= band; ++k) {
        const int x = split + direction * k;
        rows.row(k, 0, x, first.colourAt(k));
        rows.row(k, x, sw, second.colourAt(k));
        if (marks && !marksLater) drawMarks(k);
    }
    if (marksLater)
        for (int k = 0; k <= band; ++k)
            drawMarks(k);
    // A shortened band leaves a strip below it, filled here. In a bar of 30 with a band of 27 this
    // asks for rows 27 to 30, and Rows drops row 30.
    if (sh != band)
        for (int k = band; k <= sh; ++k)
            rows.row(k, 0, sw, first.colourAt(k));
}

void paintCurve(Rows& rows, const ColourKit::Steps& first, const ColourKit::Steps& second, int band,
                int split, int sw, int sh) {
    // The curve is centred in the bar's height. For a bar of 30 and a band of 26 this is 2: plain
    // rows 0 to 2 above, the curve from row 2, the lower strip from row 28.
    const int top = roundEven((sh - band) / 2.0);
    if (sh != band)
        for (int k = 0; k <= top; ++k)
            rows.row(k, 0, sw, second.colourAt(k));
    // A band of no height has no curve: its step would divide by zero.
    if (band > 0) {
        const double step = 2.0 / band;
        int r = top;
        // At most band + 1 passes, whatever the rounding of the additions.
        for (double t = -1; t <= 1 && r <= top + band; t += step, ++r) {
            // t runs from -1 to 1 down the band, so the edge crosses `split` halfway. With a band
            // of 26 the factor is 20 and tan(1) about 1.56, which swings the edge some 31 pixels
            // to either side.
            const double w = std::tan(t) * (band / 1.3);
            rows.row(r, 0, split + w, first.colourAt(r));
            rows.row(r, split + w, sw, second.colourAt(r));
        }
    }
    if (sh != band)
        for (int k = roundEven(sh - top); k <= sh; ++k)
            rows.row(k, 0, sw, first.colourAt(k));
}

// The first gradient fills the left up to a slope, and the second forms a slanted tab behind the
// buttons. The shape hangs on the rectangles of close and minimise, so with either hidden nothing
// is drawn and the back colour stays.
void paintTab(Rows& rows, const TitleBarLook& look, const ColourKit::Steps& first,
              const ColourKit::Steps& second, const TitleBarButtons& buttons, int band, int sw) {
    if (!look.ShowClose || !look.ShowMinimized) return;
    const int left = buttons.minimise.left();
    // The slope moves right one pixel a row. With minimise at 243 and a band of 30 it runs from
    // about 207 to 237, just short of the button.
    const float c = float(left) - 1.2f * float(band);
    const int h2 = band / 2;
    for (int k = 0; k <= band; ++k) {
        rows.row(k, 0, k + c, first.colourAt(k));
        if (k > 4) rows.row(k, k + c, sw - h2 + k, second.colourAt(k));
    }
    const int32_t dark = look.BorderColorDarkLight;
    rows.line(c + 4, 4, sw - h2 + 4, 4, dark);
    rows.line(sw - h2 + 4, 4, sw + h2 + 4, band + 4, dark);
    rows.line(c, 0, c + band, band, dark);
    const QRect close = buttons.close;
    const int g = (close.height() - 2) / 4;
    const int32_t shade = ColourKit::rgb(90, 90, 90);
    const int32_t light = ColourKit::rgb(255, 255, 255);
    int n = 3;
    for (int r = 0; r <= 3; ++r) {
        const int y = close.top() + 2 + g * r;
        // The grip dots form two triangles: the left rows shrink from 4 dots to 1 while the right
        // ones grow from 1 to 4. Each dark dot has a light one diagonally below it for relief.
        for (int j = 0; j <= n; ++j) {
            rows.point(left - 5 - 3 * j, y, shade);
            rows.point(left - 6 - 3 * j, y + 1, light);
        }
        --n;
        for (int j = 0; j <= r; ++j) {
            const int x = close.left() + close.width() + 3 + 3 * j;
            rows.point(x, y, shade);
            rows.point(x + 1, y + 1, light);
        }
    }
}

void paintTwoBands(Rows& rows, const TitleBarLook& look, const ColourKit::Steps& first,
                   const ColourKit::Steps& second, const ColourKit::Steps& frame,
                   const TitleBarButtons& buttons, int band, int sw, int sh) {
    for (int k = 0; k <= band; ++k)
        rows.row(k, 0, sw, first.colourAt(k));
    // Starts on the first band's last row and covers it. The extra pass matters when the half
    // rounds down: a bar of 29 has a band of 14, and only k = 14 reaches row 28.
    for (int k = 0; k <= band; ++k)
        rows.row(band + k, 0, sw, second.colourAt(k));
    const double c = buttons.minimise.left() - band - 1.2 * band;
    for (int k = 0; k <= 2 * band - 1; ++k)
        rows.row(k, c + k, sw, frame.colourAt(k));
    if (look.BorderNormal >= 1) {
        rows.line(0, sh - 1, sw, sh - 1, look.BorderColorDarkLight);
        rows.line(sw - 1, 0, sw - 1, sh - 1, look.BorderColorDarkLight);
        rows.line(0, 0, sw, 0, look.BorderColorHighLight);
        rows.line(0, 0, 0, sh, look.BorderColorHighLight);
    }
}

QFont captionFont(const QFont& font, bool bold) {
    QFont made(font);
    // The cell height is one and a half times the point size; the letters take most of it.
    const double cell = conv::roundHalfEven(font.pointSizeF() * 1.5);
    // 14 points give a cell of 21 and letters of 17 pixels. The lower limit catches a font set in
    // pixels, whose point size Qt reports as -1; setPixelSize needs a size above 0.
    made.setPixelSize(std::max(1, roundEven(cell * 0.8)));
    made.setBold(bold);
    return made;
}

void paintPlate(QImage& image, const TitleBarLook& look, int sh) {
    const QFontMetrics metrics(captionFont(look.Font, look.Font.bold()));
    const int w = roundEven(metrics.horizontalAdvance(look.Caption) * 1.2);
    const int t = look.BorderNormal + 2;
    const int h = roundEven(sh - 2.0 * t);
    if (h <= 0 || image.width() <= 3) return;
    // Column 3 of the background, turned upside down, stretched into the plate's columns.
    const auto copy = [&](int x, int y, int width, int height) {
        for (int i = 0; i < height; ++i) {
            // With h = 22 the plate's top row takes its colour from row 23 and its bottom row from
            // row 2. Column 3 lies left of the plate, so these writes do not change what is still
            // to be read.
            const int source = h + 1 - i;
            const int target = y + i;
            if (source < 0 || source >= image.height() || target < 0 || target >= image.height())
                continue;
            const QRgb pixel = image.pixel(3, source);
            for (int dx = 0; dx < width; ++dx)
                if (x + dx >= 0 && x + dx < image.width()) image.setPixel(x + dx, target, pixel);
        }
    };
    copy(6, t, w, h);
    // Two shorter columns at each side, by 2 and 4 rows, round the corners.
    copy(5, t + 1, 1, h - 2);
    copy(4, t + 2, 1, h - 4);
    copy(w + 6, t + 1, 1, h - 2);
    copy(w + 7, t + 2, 1, h - 4);
}

// Modes 1 and 3 centre across the bar, 2 and 3 down it; other modes use the stored position. The
// centred X has to go into the look because paintCaption reads it to start the text right of the
// picture.
void paintPicture(QImage& image, TitleBarLook& look) {
    if (look.PictureButton.isNull()) return;
    const QSize picture = look.PictureButton.size();
    if (look.PicturePosMode == 1 || look.PicturePosMode == 3)
        look.PicturePosX = int16_t(roundEven((image.width() - picture.width()) / 2.0));
    if (look.PicturePosMode == 2 || look.PicturePosMode == 3)
        look.PicturePosY = int16_t(roundEven((image.height() - picture.height()) / 2.0));
    QPainter painter(&image);
    painter.drawImage(QPoint(look.PicturePosX, look.PicturePosY), look.PictureButton);
}

QColor colourOf(int32_t colour) {
    const int32_t plain = ColourKit::translate(colour);
    return QColor(ColourKit::red(plain), ColourKit::green(plain), ColourKit::blue(plain));
}

void paintCaption(QImage& image, const TitleBarLook& look) {
    int depth = look.Caption3DWidth;
    const int32_t shadow = ColourKit::translate(look.CaptionShadowColor);
    const int32_t back = ColourKit::translate(look.CaptionColorBack);
    const bool outline = look.CaptionBorder;
    // The outline takes the first pixel round the letters, so the extrusion goes one further to
    // stay visible. A depth of 0 stays 0, and the loop that divides by it does not run.
    if (depth > 0 && outline) ++depth;
    const int sw = image.width(), sh = image.height();
    int x = 6;
    if (!look.PictureButton.isNull()) x = look.PicturePosX + 6 + look.PictureButton.width();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QFont plain = captionFont(look.Font, false);
    painter.setFont(plain);
    const QFontMetrics metrics(plain);
    const int w = metrics.horizontalAdvance(look.Caption);
    const int h = metrics.height();
    int y = 0;
    switch (look.CaptionPosY) {
    case 0:
        y = roundEven((sh - h) / 2.0);
        break;
    case 2:
        y = (sh - h - look.BorderNormal) / 2;
        break;
    case 3:
        y = sh - h - look.BorderNormal;
        break;
    default:
        break;
    }
    if (look.CaptionPosX == 1) x = look.BorderNormal + 1;
    if (look.CaptionPosX == 2) x = roundEven((sw - w) / 2.0);
    // Leaves room for the border and the extrusion: a text 60 wide in a bar of 300, with border 2
    // and depth 2, starts at 235.
    if (look.CaptionPosX == 3) x = sw - w - look.BorderNormal - 1 - depth;
    const auto text = [&](int tx, int ty) {
        painter.drawText(QPoint(tx, ty + metrics.ascent()), look.Caption);
    };
    const bool all =
        look.Caption3DTop && look.Caption3DBottom && look.Caption3DLeft && look.Caption3DRight;
    // The deepest copies go first, so that nearer ones cover them.
    for (int i = depth; i >= 1; --i) {
        const auto channel = [&](int k, int s) {
            // Blends from the back colour at the deepest copy towards the shadow colour near the
            // text. With depth 4 and i = 1, back 0 and shadow 100 give 75.
            return roundEven(i * (double(k) / depth) + (depth - i) * (double(s) / depth));
        };
        painter.setPen(QColor(channel(ColourKit::red(back), ColourKit::red(shadow)),
                              channel(ColourKit::green(back), ColourKit::green(shadow)),
                              channel(ColourKit::blue(back), ColourKit::blue(shadow))));
        if (all) {
            for (int j = -i; j <= i; ++j) {
                text(x + j, y + i);
                text(x + j, y - i);
                text(x + i, y + j);
                text(x - i, y - j);
            }
        } else if (look.Caption3DBottom && look.Caption3DRight) {
            // Bottom with right, like left with top below, gives one diagonal copy; bottom with
            // left gets a separate copy for each side.
            text(x + i, y + i);
        } else if (look.Caption3DLeft && look.Caption3DTop) {
            text(x - i, y - i);
        } else {
            if (look.Caption3DBottom) text(x, y + i);
            if (look.Caption3DTop) text(x, y - i);
            if (look.Caption3DRight) text(x + i, y);
            if (look.Caption3DLeft) text(x - i, y);
        }
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(captionFont(look.Font, look.Font.bold()));
    if (outline) {
        painter.setPen(colourOf(look.CaptionBorderColor));
        for (const QPoint offset : {QPoint(1, 0), QPoint(1, 1), QPoint(1, -1), QPoint(-1, 0),
                                    QPoint(-1, -1), QPoint(-1, 1), QPoint(0, -1), QPoint(0, 1)})
            text(x + offset.x(), y + offset.y());
    }
    painter.setPen(colourOf(look.CaptionColor));
    text(x, y);
}

void paintFrame(QImage& image, const TitleBarLook& look) {
    // BorderNormal only switches the frame on here; the lines stay one pixel wide, while other
    // steps use the value as a margin.
    if (look.BorderNormal == 0) return;
    Rows rows(image);
    const int sw = image.width(), sh = image.height();
    rows.line(0, sh - 1, sw, sh - 1, look.BorderColorDarkLight);
    rows.line(sw - 1, 0, sw - 1, sh - 1, look.BorderColorDarkLight);
    // Light goes over dark, so the top right and bottom left corners, which both pairs cover, end
    // up light.
    rows.line(0, 0, sw, 0, look.BorderColorHighLight);
    rows.line(0, 0, 0, sh, look.BorderColorHighLight);
}

void paintButtons(QImage& image, const TitleBarLook& look, const TitleBarButtons& buttons,
                  int hoverButton) {
    using Faces = TitleBarButtonFaces;
    QPainter painter(&image);
    // `index` follows the numbering of TitleBar::buttonAt, so that the hovered button matches; a
    // hidden button is skipped by its empty rectangle.
    const auto one = [&](const QRect& rect, Faces::Kind kind, bool enabled, int index) {
        if (rect.isEmpty()) return;
        Faces::State state = enabled ? Faces::State::Normal : Faces::State::Disabled;
        if (enabled && hoverButton == index) state = Faces::State::Hover;
        painter.drawImage(rect.topLeft(), Faces::face(kind, look.IconStyle, state));
    };
    one(buttons.close, Faces::Kind::Close, look.ShowCloseEnabled, 0);
    one(buttons.maximise, Faces::Kind::Maximise, look.ShowMaximizedEnabled, 1);
    one(buttons.minimise, Faces::Kind::Minimise, look.ShowMinimizedEnabled, 2);
}

} // namespace

int TitleBarPainter::bandHeight(const TitleBarLook& look, double barHeight) {
    int band = roundEven(barHeight);
    if (look.Style == 14) band = roundEven(band / 2.0);
    return band < 1 ? 25 : band;
}

void TitleBarPainter::paintBackground(QImage& image, const TitleBarLook& look,
                                      const TitleBarButtons& buttons) {
    const int sw = image.width();
    const int sh = image.height();
    int band = bandHeight(look, sh);
    // The steps are made for the full band before the switch below shortens it, so a shortened
    // band shows only part of the colour run.
    const auto first = ColourKit::gradientSteps(look.BackColorV1Begin, look.BackColorV1End, band);
    const auto second = ColourKit::gradientSteps(look.BackColorV2Begin, look.BackColorV2End, band);
    const auto frame =
        ColourKit::gradientSteps(look.BorderColorHighLight, look.BorderColorDarkLight, 2 * band);
    if (!first || !second || !frame) return;
    // The cover counts tenths of the width: 3 in a bar of 300 puts the split at column 90.
    const int split = int(float(sw) * (look.BackColorCover / 10.0f));
    const int style = look.Style;
    switch (style) {
    case 3:
    case 4:
    case 7:
    case 8:
        band -= look.BorderNormal + 1;
        break;
    case 10:
        band -= look.BorderNormal + 2;
        break;
    case 11:
        band -= look.BorderNormal + 5;
        break;
    case 12:
        band -= look.BorderNormal + 7;
        break;
    default:
        break;
    }
    Rows rows(image);
    if (style == 0) {
        for (int k = 0; k <= band; ++k)
            rows.row(k, 0, sw, first->colourAt(k));
    } else if (splitStyle(style)) {
        paintSplit(rows, look, *first, *second, band, split, sw, sh);
    } else if (style >= 9 && style <= 12) {
        paintCurve(rows, *first, *second, band, split, sw, sh);
    } else if (style == 13) {
        paintTab(rows, look, *first, *second, buttons, band, sw);
    } else if (style == 14) {
        paintTwoBands(rows, look, *first, *second, *frame, buttons, band, sw, sh);
    }
}

QImage TitleBarPainter::paint(TitleBarLook& look, QSize size, const TitleBarButtons& buttons,
                              int hoverButton) {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(pixelOf(look.BackColor));
    paintBackground(image, look, buttons);
    if (look.DashBack) paintPlate(image, look, size.height());
    paintPicture(image, look);
    paintCaption(image, look);
    paintFrame(image, look);
    paintButtons(image, look, buttons, hoverButton);
    return image;
}

} // namespace korvane
