#include "shell/RuntimeExit.h"

#include "platform/ExtractionFolder.h"
#include "platform/PlatformServices.h"
#include "platform/forms/Form.h"
#include "services/resolution.h"
#include "shell/Form1.h"
#include "shell/Form6.h"

#include <QApplication>
#include <QPointer>

namespace korvane::RuntimeExit {

void endProgram(int exitCode) {
    resolution::RestoreDisplayMode();
    PlatformServices::current().endProcess(exitCode);
}

void leaveMainWindow(Form1& window) {
    window.Hide();
    ExtractionFolder::deleteAllFiles();
    if (window.backdropWindowInUse()) window.hideBackdropWindow();
    // The exit window shows itself when it has a picture, or ends the program at once.
    window.exitWindow().Load();
}

void unloadWindows() {
    static const char* const order[] = {"Form1", "Form2", "Form7", "Form4",
                                        "Form5", "Form6", "Form3"};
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
