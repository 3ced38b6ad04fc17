#include "core/PlatformServices.h"

#include <QUrl>

namespace korvane {

// Without a desktop (tools, tests) nothing outside the program is opened or started.
bool PlatformServices::openUrl(const QUrl& /*url*/) {
    return false;
}

bool PlatformServices::startProgram(const QString& /*program*/, const QStringList& /*arguments*/,
                                    const QString& /*workingFolder*/, bool /*elevated*/) {
    return false;
}

} // namespace korvane
