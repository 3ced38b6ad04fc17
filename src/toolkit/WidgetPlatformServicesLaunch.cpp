/*
 * Hands URLs to the desktop and starts programs detached, so they outlive this process and their
 * exit codes are not reported.
 */
#include "toolkit/WidgetPlatformServices.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace korvane {

bool WidgetPlatformServices::openUrl(const QUrl& url) {
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

bool WidgetPlatformServices::startProgram(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder, bool elevated) {
    if (program.isEmpty()) return false;
    // The result here tells whether pkexec started, not whether the user granted the request or
    // the program ran.
    if (elevated) {
        // pkexec asks the user for the administrator's password with the system's own dialog.
        return QProcess::startDetached(QStringLiteral("pkexec"), QStringList{program} + arguments,
                                       workingFolder);
    }
    return QProcess::startDetached(program, arguments, workingFolder);
}

} // namespace korvane
