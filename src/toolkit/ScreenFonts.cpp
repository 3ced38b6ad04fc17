/*
 * Answers which font families Qt's font database lists, and matches a name after trimming spaces
 * around it.
 */
#include "toolkit/ScreenFonts.h"

#include <QFontDatabase>

namespace korvane {

QStringList ScreenFonts::families() {
    return QFontDatabase::families();
}

bool ScreenFonts::isInstalled(const QString& family) {
    if (family.trimmed().isEmpty()) return false;
    return families().contains(family.trimmed(), Qt::CaseInsensitive);
}

} // namespace korvane
