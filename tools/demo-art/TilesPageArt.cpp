#include "TilesPageArt.h"

#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace TilesPageArt {

namespace {

constexpr int kIcon = 96;
// The buttons' pictures are stretched to the button, so they are drawn at its pixel size.
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 48;

bool savePng(const QImage& image, const QDir& out, const QString& member) {
    const QString path = out.filePath("archive/" + member);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "korvane-demo-art: cannot write %s\n", qPrintable(path));
    return false;
}

// Starts painting white shapes on a transparent icon.
void beginIcon(QPainter& p, QImage& image) {
    image.fill(Qt::transparent);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
}

// A speech bubble with three dots.
QImage bubbleIcon() {
    QImage image(kIcon, kIcon, QImage::Format_ARGB32);
    QPainter p;
    beginIcon(p, image);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(10, 16, 76, 52), 16, 16);
    QPainterPath tail;
    tail.moveTo(26, 62);
    tail.lineTo(20, 84);
    tail.lineTo(44, 64);
    tail.closeSubpath();
    p.drawPath(bubble.united(tail));
    p.setBrush(QColor(30, 120, 220));
    for (int dot = 0; dot < 3; ++dot)
        p.drawEllipse(QPointF(30 + dot * 18, 42), 6, 6);
    return image;
}

// A plus sign in a ring.
QImage counterIcon() {
    QImage image(kIcon, kIcon, QImage::Format_ARGB32);
    QPainter p;
    beginIcon(p, image);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 8));
    p.drawEllipse(QRectF(12, 12, 72, 72));
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(48, 30), QPointF(48, 66));
    p.drawLine(QPointF(30, 48), QPointF(66, 48));
    return image;
}

// A framed landscape: hills under a sun.
QImage pictureIcon() {
    QImage image(kIcon, kIcon, QImage::Format_ARGB32);
    QPainter p;
    beginIcon(p, image);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.drawRoundedRect(QRectF(10, 18, 76, 60), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    p.drawEllipse(QPointF(66, 36), 8, 8);
    p.setBrush(Qt::white);
    QPainterPath hills;
    hills.moveTo(14, 74);
    hills.lineTo(38, 44);
    hills.lineTo(54, 62);
    hills.lineTo(64, 52);
    hills.lineTo(82, 74);
    hills.closeSubpath();
    p.drawPath(hills);
    return image;
}

// Two beamed notes.
QImage musicIcon() {
    QImage image(kIcon, kIcon, QImage::Format_ARGB32);
    QPainter p;
    beginIcon(p, image);
    p.drawEllipse(QPointF(30, 70), 12, 9);
    p.drawEllipse(QPointF(70, 62), 12, 9);
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(QPointF(41, 70), QPointF(41, 22));
    p.drawLine(QPointF(81, 62), QPointF(81, 14));
    p.setPen(Qt::NoPen);
    QPainterPath beam;
    beam.moveTo(38, 18);
    beam.lineTo(84, 10);
    beam.lineTo(84, 24);
    beam.lineTo(38, 32);
    beam.closeSubpath();
    p.drawPath(beam);
    return image;
}

enum class Look { Away, Over, Down };

// A glossy pill on white: the button's mask colour is white, so the pill gives the button its
// shape and its soft edge fades into the white page. Over it the pill glows lighter; pressed it
// is darker and its light comes from below.
QImage pill(QColor colour, Look look) {
    QImage image(kButtonWidth, kButtonHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = look == Look::Over   ? colour.lighter(125)
                        : look == Look::Down ? colour.darker(130)
                                             : colour;
    const QRectF outline(1, 1, kButtonWidth - 2, kButtonHeight - 2);
    const double radius = outline.height() / 2;
    QLinearGradient fill(0, 0, 0, kButtonHeight);
    fill.setColorAt(0, look == Look::Down ? body.darker(120) : body.lighter(140));
    fill.setColorAt(1, look == Look::Down ? body.lighter(120) : body.darker(115));
    p.setPen(QPen(body.darker(150), 2));
    p.setBrush(fill);
    p.drawRoundedRect(outline, radius, radius);
    if (look != Look::Down) {
        // A shine on the upper half; never pure white, which the mask would cut out.
        QLinearGradient shine(0, 3, 0, kButtonHeight / 2.0);
        shine.setColorAt(0, QColor(254, 254, 254, 150));
        shine.setColorAt(1, QColor(254, 254, 254, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawRoundedRect(QRectF(8, 3, kButtonWidth - 16, kButtonHeight / 2.0 - 2), 10, 10);
    }
    return image;
}

} // namespace

bool write(const QDir& out) {
    bool ok = true;
    ok &= savePng(bubbleIcon(), out, QStringLiteral("9metro1.pic"));
    ok &= savePng(counterIcon(), out, QStringLiteral("9metro2.pic"));
    ok &= savePng(pictureIcon(), out, QStringLiteral("9metro3.pic"));
    ok &= savePng(musicIcon(), out, QStringLiteral("9metro4.pic"));
    const QColor colours[] = {QColor(200, 50, 60), QColor(40, 150, 80), QColor(60, 90, 200)};
    for (int n = 1; n <= 3; ++n) {
        const QColor colour = colours[n - 1];
        const QString prefix = QStringLiteral("9p%1").arg(n);
        ok &= savePng(pill(colour, Look::Away), out, prefix + "Normal.pic");
        ok &= savePng(pill(colour, Look::Over), out, prefix + "Over.pic");
        ok &= savePng(pill(colour, Look::Down), out, prefix + "Down.pic");
    }
    return ok;
}

} // namespace TilesPageArt
