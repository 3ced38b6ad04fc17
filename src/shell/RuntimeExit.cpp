#include "shell/RuntimeExit.h"

#include "controls/media/PdfPrintJob.h"
#include "core/ExtractionFolder.h"
#include "core/PlatformServices.h"
#include "services/DisplayResolution.h"
#include "shell/ExitWindow.h"
#include "shell/MainWindow.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QPointer>

namespace korvane::RuntimeExit {

void endProgram(int exitCode) {
    // A print still running stops first: cut off, its file would hold part of a document.
    PdfPrintJob::cancelAll();
    DisplayResolution::RestoreDisplayMode();
    PlatformServices::current().endProcess(exitCode);
}

void endWithProjectError(const QString& message) {
    PlatformServices& services = PlatformServices::current();
    services.messageBox(message, MsgBox::Critical, services.applicationTitle());
    endProgram(1);
}

void leaveMainWindow(MainWindow& window) {
    window.Hide();
    ExtractionFolder::deleteAllFiles();
    if (window.backdropWindowInUse()) window.hideBackdropWindow();
    // The exit window shows itself when it has a picture, or ends the program at once.
    window.exitWindow().Load();
}

void unloadWindows() {
    static const char* const order[] = {"MainWindow",     "IntroWindow", "MovieWindow",
                                        "StartupWindow",  "AboutWindow", "ExitWindow",
                                        "SlideShowWindow"};
    // Closing a window may destroy others, so the list is taken as guarded pointers first.
    QList<QPointer<Form>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<Form*>(widget)) windows.append(form);
    }
    for (const char* name : order) {
        for (const QPointer<Form>& form : windows) {
            if (form && form->objectName() == QLatin1String(name) && form->isLoaded())
                form->Unload();
        }
    }
}

} // namespace korvane::RuntimeExit
