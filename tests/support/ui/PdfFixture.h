#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace korvane::test {

// Writes a PDF with one page per colour, each page filled with its colour, and returns its path.
QString writePdf(const QString& path, const QList<QColor>& pages);

} // namespace korvane::test
