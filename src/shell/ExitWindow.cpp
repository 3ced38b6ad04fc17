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
    Image1 = new Image(this);
    Image1->setName(QStringLiteral("Image1"));
    Image1->Move(0, 0);
    Timer1.setEnabled(false);
    Timer1.setInterval(2000);
    Timer1.setHandler([this] { Timer1_Timer(); });
}

void ExitWindow::Form_Load() {
    const QString picture =
        PathResolver::joinFolder(PathResolver::applicationFolder(), QStringLiteral("data\\cr.pic"));
    if (!PathText::FileExists(picture)) {
        RuntimeExit::unloadWindows();
        RuntimeExit::endProgram(0);
        return;
    }
    // A file that is no picture leaves the window empty at its design size.
    CentredPicture::showPicture(*this, *Image1, picture);
    Timer1.setEnabled(true);
    show();
}

void ExitWindow::Timer1_Timer() {
    Timer1.setEnabled(false);
    RuntimeExit::unloadWindows();
    RuntimeExit::endProgram(0);
}

} // namespace korvane
