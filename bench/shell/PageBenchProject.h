#pragma once

// The project of the page benchmarks: pages of 200 labels and 50 images each, in an archive of a
// temporary application folder.

#include "core/PathResolver.h"
#include "storage/ArchiveFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace korvane::bench {

inline QString field(const QString& text) {
    return u'"' + text + u'"';
}

// One page: its "Form" record with the back colour given (an OLE colour), 200 labels in ten rows
// of twenty whose click runs `labelTag`, and 50 images below them.
inline QByteArray pageFile(int page, const QString& backColour, const QString& labelTag) {
    QStringList lines;
    lines << QStringList{"\"Form\"",
                         field(QStringLiteral("Page %1").arg(page)),
                         field(backColour + QStringLiteral("**qk**255")),
                         "\"0\"",
                         "\"0\"",
                         "\"9000\"",
                         "\"12000\"",
                         "\"\"",
                         "\"\"",
                         "\"0\"",
                         "\"\"",
                         "\"0\"",
                         "\"1\"",
                         "\"\""}
                 .join(u',');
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

struct PageSpec {
    QString backColour;
    QString labelTag;
};

// The application folder with "Korvane.dat" holding the pages (numbered from 1) and each page's
// 50 pictures, plus the data files given.
class PageBenchProject {
  public:
    explicit PageBenchProject(const std::vector<PageSpec>& pages,
                              const std::vector<std::pair<QString, QByteArray>>& dataFiles = {}) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        PathResolver::setApplicationFolder(app.path());
        ArchiveFile archive;
        archive.setFileName(app.filePath("Korvane.dat"));
        archive.CreateArchive();
        auto add = [&](const QString& name, const QByteArray& bytes) {
            QFile file(stage.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            archive.AddFile(file.fileName());
        };
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(QColor(30, 120, 200, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        for (int page = 1; page <= int(pages.size()); ++page) {
            const PageSpec& spec = pages[size_t(page - 1)];
            add(QStringLiteral("sys%1 .esr").arg(page),
                pageFile(page, spec.backColour, spec.labelTag));
            for (int i = 1; i <= 50; ++i)
                add(QStringLiteral("%1p%2.pic").arg(page).arg(i), png);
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
