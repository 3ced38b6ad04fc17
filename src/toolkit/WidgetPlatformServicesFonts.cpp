#include "toolkit/WidgetPlatformServices.h"

#include <QFontDatabase>

namespace korvane {

bool WidgetPlatformServices::registerFont(const QString& nativePath) {
    // The font serves this program's text for the rest of the run, under the families it names.
    return QFontDatabase::addApplicationFont(nativePath) >= 0;
}

} // namespace korvane
