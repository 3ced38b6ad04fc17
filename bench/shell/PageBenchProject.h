#pragma once

// The project of the page benchmarks: pages of 200 labels and 50 images each, full pages of 50
// alpha pictures, or pages of the benchmark's own, in an archive of a temporary application
// folder.

#include "core/PathResolver.h"
#include "loader/RecordKinds.h"
#include "storage/ArchiveFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace korvane::bench {

inline QString field(const QString& text) {
    return u'"' + text + u'"';
}

// The "Form" record of a borderless page of the size given (twips) in the back colour given (an
// OLE colour).
inline QString formRecord(int page, const QString& backColour, int height, int width) {
    return QStringList{"\"Form\"",
                       field(QStringLiteral("Page %1").arg(page)),
                       field(backColour + QStringLiteral("**qk**255")),
                       "\"0\"",
                       "\"0\"",
                       field(QString::number(height)),
                       field(QString::number(width)),
                       "\"\"",
                       "\"\"",
                       "\"0\"",
                       "\"\"",
                       "\"0\"",
                       "\"1\"",
                       "\"\""}
        .join(u',');
}

// One page of 800 x 600 pixels: 200 labels in ten rows of twenty whose click runs `labelTag`,
// and 50 images below them.
inline QByteArray pageFile(int page, const QString& backColour, const QString& labelTag) {
    QStringList lines;
    lines << formRecord(page, backColour, 9000, 12000);
    for (int i = 1; i <= 200; ++i) {
        lines << QStringList{"\"obj2\"",
                             field(QString::number(i)),
                             field(QStringLiteral("Label %1").arg(i)),
                             field(QString::number((i % 20) * 600)),
                             field(QString::number((i / 20) * 600)),
                             "\"300\"",
                             "\"570\"",
                             field(labelTag),
                             "\"0\"",
                             "\"tip\"",
                             "\"16777215\"",
                             "\"3\"",
                             "\"0**qk**0\"",
                             "\"9**qk**DejaVu Sans**qk**False**qk**0\""}
                     .join(u',');
    }
    for (int i = 1; i <= 50; ++i) {
        lines << QStringList{"\"Image\"",
                             field(QString::number(i)),
                             "\"\"",
                             field(QString::number((i % 10) * 1200)),
                             field(QString::number(6000 + (i / 10) * 600)),
                             "\"480\"",
                             "\"480\"",
                             "\"True\"",
                             "\"\"",
                             "\"\"",
                             "\"\"",
                             "\"True\"",
                             "\"\"",
                             "\"0\""}
                     .join(u',');
    }
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// The grid of an alpha page: ten columns of 128 pixels and five rows of 160 fill 1280 x 800; each
// picture leaves a margin of 4 pixels across and 5 down to the page's back colour.
constexpr int kAlphaColumns = 10;
constexpr int kAlphaCellWidth = 128;
constexpr int kAlphaCellHeight = 160;
constexpr int kAlphaMarginX = 4;
constexpr int kAlphaMarginY = 5;

// The pixel centre of alpha picture `index` (1 to 50) of an alpha page.
inline QPoint alphaPictureCentre(int index) {
    const int cell = index - 1;
    return {(cell % kAlphaColumns) * kAlphaCellWidth + kAlphaCellWidth / 2,
            (cell / kAlphaColumns) * kAlphaCellHeight + kAlphaCellHeight / 2};
}

// A full page of 1280 x 800 pixels: 50 alpha pictures, each with a caption and a drop shadow,
// whose click runs `pictureTag`.
inline QByteArray alphaPageFile(int page, const QString& backColour, const QString& pictureTag) {
    QStringList lines;
    lines << formRecord(page, backColour, 12000, 19200);
    for (int i = 1; i <= 50; ++i) {
        const QPoint centre = alphaPictureCentre(i);
        const int width = kAlphaCellWidth - 2 * kAlphaMarginX;
        const int height = kAlphaCellHeight - 2 * kAlphaMarginY;
        const QString settings = QStringList{"0",
                                             "0",
                                             QStringLiteral("Item %1").arg(i),
                                             "0",
                                             "DejaVu Sans",
                                             "9",
                                             "False",
                                             "False",
                                             "False",
                                             "True",
                                             "4210752",
                                             "2",
                                             "2",
                                             "2",
                                             "50",
                                             "0",
                                             "0"}
                                     .join(QStringLiteral("**qk**"));
        lines << QStringList{"\"Aap\"",
                             field(QString::number(i)),
                             field(QStringLiteral("Picture %1").arg(i)),
                             field(QString::number((centre.x() - width / 2) * 15)),
                             field(QString::number((centre.y() - height / 2) * 15)),
                             field(QString::number(height * 15)),
                             field(QString::number(width * 15)),
                             "\"False\"",
                             "\"\"",
                             "\"NULL\"",
                             "\"\"",
                             "\"\"",
                             field(pictureTag),
                             field(settings)}
                     .join(u',');
    }
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

inline QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The picture of an alpha page: 240 x 300 pixels, twice the size it is drawn at, a round shape
// whose edge fades out over a transparent field.
inline QByteArray alphaPicturePng() {
    QImage picture(240, 300, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(120, 150), 120);
    glow.setColorAt(0, QColor(250, 180, 40, 255));
    glow.setColorAt(0.7, QColor(200, 60, 30, 230));
    glow.setColorAt(1, QColor(120, 20, 90, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QRectF(0, 30, 240, 240));
    painter.end();
    return pngOf(picture);
}

// The centre of the label that a mixed page is left by, in its top right corner.
constexpr QPoint kMixedClick(778, 20);

// One page of 800 x 600 pixels: `perKind` objects of every kind, small and overlapping, in
// bands above the last 30 rows of pixels, with the pictures and lists their kinds read, and on
// top of them the label at kMixedClick whose click runs `labelTag`.
inline QByteArray mixedPageFile(int page, const QString& backColour, const QString& labelTag,
                                int perKind) {
    QStringList lines;
    lines << formRecord(page, backColour, 9000, 12000);
    for (const QString& kind : RecordKinds::objectKindCodes()) {
        for (int i = 1; i <= perKind; ++i)
            lines << QStringList{field(kind),
                                 field(QString::number(i)),
                                 "\"x\"",
                                 field(QString::number((i * 37) % 11000)),
                                 field(QString::number((i * 53) % 8000)),
                                 "\"450\"",
                                 "\"900\"",
                                 "\"\"",
                                 "\"\"",
                                 "\"\"",
                                 "\"\"",
                                 "\"\"",
                                 "\"\"",
                                 "\"\""}
                         .join(u',');
    }
    lines << QStringList{"\"obj2\"",     field(QString::number(perKind + 1)),
                         "\"Next\"",     "\"11400\"",
                         "\"150\"",      "\"300\"",
                         "\"555\"",      field(labelTag),
                         "\"1\"",        "\"\"",
                         "\"65535\"",    "\"0\"",
                         "\"0**qk**0\"", "\"\""}
                 .join(u',');
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

struct PageSpec {
    QString backColour;
    QString labelTag; // the click of the page's labels, or of its alpha pictures
    bool alphaPictures = false;
    int mixedPerKind = -1; // objects of each kind of a mixed page; -1: not a mixed page
};

// A file of the project: its name and bytes.
using ProjectFile = std::pair<QString, QByteArray>;

// The members of the benchmark pages (numbered from 1): each page file and its 50 pictures.
inline std::vector<ProjectFile> benchPageMembers(const std::vector<PageSpec>& pages) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(30, 120, 200, 200));
    const QByteArray png = pngOf(picture);
    const QByteArray alphaPng = alphaPicturePng();
    std::vector<ProjectFile> members;
    for (int page = 1; page <= int(pages.size()); ++page) {
        const PageSpec& spec = pages[size_t(page - 1)];
        if (spec.mixedPerKind >= 0) {
            members.emplace_back(
                QStringLiteral("sys%1 .esr").arg(page),
                mixedPageFile(page, spec.backColour, spec.labelTag, spec.mixedPerKind));
            for (int i = 1; i <= spec.mixedPerKind; ++i) {
                for (const char* picture : {"%1aap%2.pic", "%1P%2.pic", "%1metro%2.pic"})
                    members.emplace_back(QString::fromLatin1(picture).arg(page).arg(i), png);
                members.emplace_back(QStringLiteral("%1cmb%2.cmb").arg(page).arg(i),
                                     "One\r\nTwo\r\n");
                members.emplace_back(QStringLiteral("%1sld%2.sld").arg(page).arg(i),
                                     QStringLiteral("%1aap1.pic\r\n").arg(page).toLatin1());
            }
            continue;
        }
        if (spec.alphaPictures) {
            members.emplace_back(QStringLiteral("sys%1 .esr").arg(page),
                                 alphaPageFile(page, spec.backColour, spec.labelTag));
            for (int i = 1; i <= 50; ++i)
                members.emplace_back(QStringLiteral("%1aap%2.pic").arg(page).arg(i), alphaPng);
            continue;
        }
        members.emplace_back(QStringLiteral("sys%1 .esr").arg(page),
                             pageFile(page, spec.backColour, spec.labelTag));
        for (int i = 1; i <= 50; ++i)
            members.emplace_back(QStringLiteral("%1p%2.pic").arg(page).arg(i), png);
    }
    return members;
}

// The application folder with "Korvane.dat" holding the members given, plus the data files
// given; by default the pages of the specs given.
class PageBenchProject {
  public:
    explicit PageBenchProject(const std::vector<PageSpec>& pages,
                              const std::vector<ProjectFile>& dataFiles = {})
        : PageBenchProject(benchPageMembers(pages), dataFiles) {}

    PageBenchProject(const std::vector<ProjectFile>& members,
                     const std::vector<ProjectFile>& dataFiles) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        PathResolver::setApplicationFolder(app.path());
        ArchiveFile archive;
        archive.setFileName(app.filePath("Korvane.dat"));
        archive.CreateArchive();
        for (const auto& [name, bytes] : members) {
            QFile file(stage.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            archive.AddFile(file.fileName());
        }
        archive.UpdateHeader();
        archive.CloseArchive();
        QDir(app.path()).mkpath(QStringLiteral("Data"));
        for (const auto& [name, bytes] : dataFiles) {
            QFile file(app.filePath(QStringLiteral("Data/") + name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
    }

    // The application folder.
    QString folder() const { return app.path(); }

  private:
    QTemporaryDir app;
    QTemporaryDir stage;
    QTemporaryDir runtime;
};

} // namespace korvane::bench
