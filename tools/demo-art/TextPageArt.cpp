#include "TextPageArt.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace TextPageArt {

namespace {

constexpr int kIcon = 32;

// A shaded round badge in the colour, with a white mark drawn by the caller on top.
QImage badge(const QColor& colour, void (*mark)(QPainter&)) {
    QImage image(kIcon, kIcon, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(11, 9), 26);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(shade);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    mark(p);
    return image;
}

// A speech bubble: the row that greets.
void bubble(QPainter& p) {
    p.drawRoundedRect(QRectF(8, 9, 16, 11), 4, 4);
    QPainterPath tail;
    tail.moveTo(11, 19);
    tail.lineTo(10, 24);
    tail.lineTo(15, 19);
    p.drawPath(tail);
}

// A plus sign: the row that counts.
void plus(QPainter& p) {
    p.drawRect(QRectF(14, 8, 4, 16));
    p.drawRect(QRectF(8, 14, 16, 4));
}

// An arrow pointing back: the row that returns to the start.
void back(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(8, 16);
    arrow.lineTo(16, 8);
    arrow.lineTo(16, 13);
    arrow.lineTo(24, 13);
    arrow.lineTo(24, 19);
    arrow.lineTo(16, 19);
    arrow.lineTo(16, 24);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

} // namespace

bool write(const QDir& out) {
    const QImage icons[kRows] = {badge(QColor(40, 110, 210), bubble),
                                 badge(QColor(40, 160, 80), plus),
                                 badge(QColor(230, 130, 30), back)};
    QDir().mkpath(out.filePath("Data/icons"));
    bool ok = true;
    for (int row = 0; row < kRows; ++row) {
        const QString path = out.filePath(QStringLiteral("Data/icons/row%1.png").arg(row + 1));
        if (icons[row].save(path, "PNG")) continue;
        std::fprintf(stderr, "korvane-demo-art: cannot write %s\n", qPrintable(path));
        ok = false;
    }
    return ok;
}

} // namespace TextPageArt
