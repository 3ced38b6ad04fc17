/*
 * Paints each colour over a whole page through one painter.
 */
#include "support/ui/PdfFixture.h"

#include <QPainter>
#include <QPdfWriter>

namespace korvane::test {

QString writePdf(const QString& path, const QList<QColor>& pages) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The writer begins with a page open, so only later pages need newPage().
        if (i > 0) writer.newPage();
        painter.fillRect(QRect(0, 0, 2000, 2000), pages.at(i));
    }
    painter.end();
    return path;
}

} // namespace korvane::test
