/*
 * Paints the gallery's landscape photos in memory and writes the music of its slide show. A photo
 * is built back to front on one image: sky, glowing disc, three ranges of hills, caption, so a
 * later layer covers an earlier one. The zero-based hour k picks colours and positions. The tune
 * is synthesised and saved through MediaPageArt.
 */
#include "GalleryPageArt.h"

#include "MediaPageArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace GalleryPageArt {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// A band of hills whose crest rises and falls with two waves.
QPainterPath hills(double base, double height, double phase) {
    QPainterPath path(QPointF(0, kHeight));
    for (int x = 0; x <= kWidth; x += 8) {
        // The weights 0.6 and 0.4 keep the wave within -1 to 1, so base 250 and height 40 hold the
        // crest between y 210 and 290; a positive wave raises it, as y grows downwards.
        const double wave = std::sin(x / 90.0 + phase) * 0.6 + std::sin(x / 37.0 + phase * 2) * 0.4;
        path.lineTo(x, base - height * wave);
    }
    path.lineTo(kWidth, kHeight);
    path.closeSubpath();
    return path;
}

} // namespace

QString photoName(int n) {
    return QStringLiteral("photo%1.jpg").arg(n);
}

QImage photo(int n) {
    // Each photo is an hour of one day: dawn, morning, noon, afternoon, dusk, night.
    static const QColor skies[kPhotos][2] = {
        {QColor(250, 170, 120), QColor(90, 80, 160)}, {QColor(150, 200, 250), QColor(60, 120, 210)},
        {QColor(120, 190, 255), QColor(20, 90, 200)}, {QColor(255, 220, 150), QColor(70, 140, 220)},
        {QColor(255, 120, 80), QColor(120, 40, 110)}, {QColor(40, 50, 110), QColor(5, 10, 40)},
    };
    // Wraps, so photo 7 gets the hour of photo 1; n must be at least 1, since 0 would give the
    // index -1.
    const int k = (n - 1) % kPhotos;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, skies[k][1]);
    sky.setColorAt(0.7, skies[k][0]);
    p.fillRect(image.rect(), sky);

    // Moves right 80 pixels an hour and stands highest at the middle hours: k = 0 gives (120,
    // 180), k = 2 gives (280, 100).
    const QPointF sun(120 + k * 80, 80 + std::abs(2.5 - k) * 40);
    QRadialGradient glow(sun, 70);
    glow.setColorAt(0, k == 5 ? QColor(240, 240, 255) : QColor(255, 250, 210));
    glow.setColorAt(0.35, k == 5 ? QColor(200, 200, 240, 200) : QColor(255, 230, 150, 220));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 70, 70);

    const QColor land = QColor::fromHsv(100 + k * 8, 120, k == 5 ? 50 : 150);
    p.setBrush(land.lighter(130));
    p.drawPath(hills(250, 40, k));
    p.setBrush(land);
    p.drawPath(hills(300, 30, k + 2.0));
    p.setBrush(land.darker(150));
    p.drawPath(hills(350, 20, k + 4.0));

    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold));
    p.drawText(QRect(0, kHeight - 40, kWidth - 16, 32), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Photo %1").arg(n));
    return image;
}

bool writeMusic(const QDir& out) {
    // A waltz in G major, in hertz; 0 is a rest.
    const double d = 293.66, e = 329.63, fs = 369.99, g = 392.0, a = 440.0, b = 493.88;
    const double hd = d * 2, hg = g * 2;
    return MediaPageArt::writeFile(
        out.filePath(QStringLiteral("Data/slideshow.mp3")),
        MediaPageArt::tuneWav(
            {g, b, hd, b, a, g, fs, a, hd, e, fs, g, b, hd, hg, hd, b, g, a, fs, d, g, 0, 0}, 0.4));
}

} // namespace GalleryPageArt
