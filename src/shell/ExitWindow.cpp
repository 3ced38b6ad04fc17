/*
 * Shows a closing picture for a fixed time and then ends the program. Form_Load either ends the
 * run at once or starts the timer, whose handler does the same ending later.
 */
#include "shell/ExitWindow.h"

#include "core/PathResolver.h"
#include "services/PathText.h"
#include "shell/CentredPicture.h"
#include "shell/RuntimeExit.h"

namespace korvane {

ExitWindow::ExitWindow(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("ExitWindow"));
    setBorderStyle(0);
    setWidth(4800);
    setHeight(3600);
    picture = new Image(this);
    picture->setName(QStringLiteral("Image1"));
    picture->Move(0, 0);
    // Kept off until Form_Load has the picture in place, so loading does not use up display time.
    closeTimer.setEnabled(false);
    closeTimer.setInterval(2000);
    closeTimer.setHandler([this] { onCloseTimer(); });
}

void ExitWindow::Form_Load() {
    const QString path =
        PathResolver::joinFolder(PathResolver::applicationFolder(), QStringLiteral("data\\cr.pic"));
    if (!PathText::FileExists(path)) {
        RuntimeExit::unloadWindows();
        RuntimeExit::endProgram(0);
        // Keeps the picture and timer steps from running should endProgram return.
        return;
    }
    // A file that is no picture leaves the window empty at its default size.
    CentredPicture::showPicture(*this, *picture, path);
    closeTimer.setEnabled(true);
    show();
}

void ExitWindow::onCloseTimer() {
    // Stopped first so that it cannot fire again during the unloading.
    closeTimer.setEnabled(false);
    RuntimeExit::unloadWindows();
    RuntimeExit::endProgram(0);
}

} // namespace korvane
