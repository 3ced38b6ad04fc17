#include "StartPageArt.h"

#include "PicturesPageArt.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace StartPageArt {

namespace {

// The page's records name these: the logo is picture 1, the seven links of the column are
// pictures 2 to 8 and the larger "Shapes" link is picture 9.
constexpr int kFirstLink = 2;
constexpr int kLastColumnLink = 8;
constexpr int kShapesLink = 9;

bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "korvane-demo-art: cannot write %s\n", qPrintable(path));
    return false;
}

// The page-5 soft ball, blue, with a "K"; the right and bottom margins leave room for the drop
// shadow.
QImage softLogo(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int ball = side * 23 / 25;
    p.drawImage(QPoint(0, 0), PicturesPageArt::softBall(QColor(30, 90, 190), ball));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), side * 2 / 5, QFont::Bold));
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(QRect(0, 0, ball, ball), Qt::AlignCenter, QStringLiteral("K"));
    return image;
}

// A glossy rounded button with soft edges; the control draws its caption. The right and bottom
// margins leave room for the drop shadow.
QImage linkButton(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, 1, width - 6, height - 6);
    QPainterPath pill;
    pill.addRoundedRect(body, body.height() / 2, body.height() / 2);
    QLinearGradient fill(0, body.top(), 0, body.bottom());
    fill.setColorAt(0, QColor(70, 160, 240));
    fill.setColorAt(0.5, QColor(0, 110, 210));
    fill.setColorAt(1, QColor(0, 80, 170));
    p.setPen(QPen(QColor(0, 60, 140, 120), 1));
    p.setBrush(fill);
    p.drawPath(pill);
    QPainterPath gloss;
    const QRectF top(body.left() + 4, body.top() + 1, body.width() - 8, body.height() * 0.45);
    gloss.addRoundedRect(top, top.height() / 2, top.height() / 2);
    p.fillPath(gloss, QColor(255, 255, 255, 60));
    return image;
}

// The spinner with its white background colour (index 0) made transparent, so the page's tiles
// show around the dots: each frame's control block gains the transparency flag.
QByteArray clearBackground(QByteArray gif) {
    const QByteArray opaque("\x21\xF9\x04\x04", 4);
    const QByteArray clear("\x21\xF9\x04\x05", 4);
    return gif.replace(opaque, clear);
}

} // namespace

bool write(const QDir& out) {
    bool ok = save(softLogo(192), out.filePath(QStringLiteral("archive/1aap1.pic")));
    for (int n = kFirstLink; n <= kLastColumnLink; ++n)
        ok &= save(linkButton(150, 26), out.filePath(QStringLiteral("archive/1aap%1.pic").arg(n)));
    ok &= save(linkButton(150, 30),
               out.filePath(QStringLiteral("archive/1aap%1.pic").arg(kShapesLink)));
    QFile gif(out.filePath(QStringLiteral("archive/1P1.gif")));
    ok &= gif.open(QIODevice::WriteOnly) &&
          gif.write(clearBackground(PicturesPageArt::spinnerGif())) > 0;
    return ok;
}

} // namespace StartPageArt
