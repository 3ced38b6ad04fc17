// korvane-demo-art: draws the demo project's pictures into a folder.
//
//   korvane-demo-art OUTPUT_FOLDER
//
// The pictures are drawn here rather than kept as binary files, so the demo's sources stay text.
// Members of the archive get their member names (bg1.bmp, 1p1.pic ...); loose files of the data
// folder are written under Data/.

#include "GalleryPageArt.h"
#include "MediaPageArt.h"
#include "PicturesPageArt.h"
#include "StartPageArt.h"
#include "TextPageArt.h"
#include "TilesPageArt.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

const QColor kMagenta(255, 0, 255); // the key colour of the shaped page

bool save(const QImage& image, const QString& path, const char* format) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, format)) return true;
    std::fprintf(stderr, "korvane-demo-art: cannot write %s\n", qPrintable(path));
    return false;
}

QImage backgroundTile() {
    QImage tile(96, 96, QImage::Format_RGB32);
    QPainter p(&tile);
    QLinearGradient gradient(0, 0, 96, 96);
    gradient.setColorAt(0, QColor(232, 240, 252));
    gradient.setColorAt(1, QColor(206, 222, 246));
    p.fillRect(tile.rect(), gradient);
    p.setPen(QColor(190, 208, 238));
    p.drawLine(0, 95, 95, 0);
    return tile;
}

QImage logo() {
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ball(60, 55, 110);
    ball.setColorAt(0, QColor(120, 190, 255));
    ball.setColorAt(1, QColor(20, 70, 170));
    p.setBrush(ball);
    p.setPen(QPen(QColor(255, 255, 255, 200), 4));
    p.drawEllipse(QRectF(8, 8, 144, 144));
    QFont font(QStringLiteral("DejaVu Sans"), 64, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("K"));
    return image;
}

// A rounded card on the key colour: the shaped page's window takes the card's outline.
QImage card() {
    QImage image(420, 300, QImage::Format_RGB32);
    image.fill(kMagenta);
    QPainter p(&image);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 419, 299), 40, 40);
    QLinearGradient gradient(0, 0, 0, 300);
    gradient.setColorAt(0, QColor(255, 214, 120));
    gradient.setColorAt(1, QColor(240, 140, 40));
    p.fillPath(path, gradient);
    return image;
}

QImage glass() {
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor::fromHsv(i * 60, 160, 240, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(40 + i * 30, 60), 34, 34);
    }
    return image;
}

QImage banner(const QString& title, const QString& subtitle, QColor top, QColor bottom) {
    QImage image(480, 270, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 270);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(image.rect(), gradient);
    p.drawImage(QPoint(24, 55), logo());
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold));
    p.drawText(QRect(200, 80, 270, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    p.drawText(QRect(200, 140, 270, 40), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-demo-art OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    ok &= save(backgroundTile(), out.filePath("archive/bg1.bmp"), "BMP");
    ok &= save(logo(), out.filePath("archive/1p1.pic"), "PNG");
    ok &= save(card(), out.filePath("archive/2p1.pic"), "BMP");
    ok &= save(glass(), out.filePath("archive/3p1.pic"), "PNG");
    ok &= save(banner(QStringLiteral("Korvane"), QStringLiteral("Interactive pages from a disc"),
                      QColor(40, 90, 190), QColor(10, 30, 90)),
               out.filePath("Data/sphe.pic"), "PNG");
    ok &= save(banner(QStringLiteral("Goodbye"), QStringLiteral("Thanks for visiting"),
                      QColor(90, 60, 160), QColor(30, 10, 70)),
               out.filePath("Data/cr.pic"), "PNG");
    // The start page: its logo, link buttons and animation.
    ok &= StartPageArt::write(out);
    // The "Pictures" page.
    ok &= save(PicturesPageArt::softBall(QColor(30, 110, 220), 128),
               out.filePath("archive/5aap1.pic"), "PNG");
    ok &= save(PicturesPageArt::softBall(QColor(220, 60, 50), 128),
               out.filePath("archive/5aap2.pic"), "PNG");
    ok &= save(PicturesPageArt::glowStar(128), out.filePath("archive/5aap3.pic"), "PNG");
    {
        QFile gif(out.filePath("archive/5P1.gif"));
        ok &= gif.open(QIODevice::WriteOnly) && gif.write(PicturesPageArt::spinnerGif()) > 0;
    }
    // The "Media" page: its music, movie, document and web page.
    ok &= MediaPageArt::write(out);
    // The "Gallery" page: photos of its picture folder.
    for (int n = 1; n <= GalleryPageArt::kPhotos; ++n)
        ok &= save(GalleryPageArt::photo(n),
                   out.filePath("Gallery/" + GalleryPageArt::photoName(n)), "JPEG");
    ok &= GalleryPageArt::writeMusic(out);
    // The "Tiles" page: its tile icons and picture-button pictures.
    ok &= TilesPageArt::write(out);
    // The "Text" page: the icons of its open list's rows.
    ok &= TextPageArt::write(out);
    return ok ? 0 : 1;
}
