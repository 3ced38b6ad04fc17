/*
 * Runs the start-up sequence from Form_Load: display mode, requirements, window icon, archive
 * check, fonts, splash. Each stage calls the next directly, and a refused requirement or a missing
 * archive ends the program instead. Both ways to the main window, the timer's tick and the absence
 * of a splash picture, meet in finish(), which acts once.
 */
#include "shell/StartupWindow.h"

#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "services/DisplayResolution.h"
#include "services/FontInstaller.h"
#include "services/PathText.h"
#include "services/SystemInfo.h"
#include "shell/CentredPicture.h"
#include "shell/RuntimeExit.h"
#include "shell/StartupChecks.h"
#include "toolkit/WindowIcon.h"

#include <QDir>

namespace korvane {

StartupWindow::StartupWindow(std::function<void()> openMainWindow, QWidget* parent)
    : Form(parent), m_openMainWindow(std::move(openMainWindow)) {
    setObjectName(QStringLiteral("StartupWindow"));
    setBorderStyle(0);
    splashImage = new Image(this);
    splashImage->Move(0, 0);
    fontFiles = new FileListBox(this);
    fontFiles->setVisibleValue(false);
    fontFiles->setPattern(QStringLiteral("*.ttf;*.fon"));
    // Only the interval is set here; the two seconds start to run when Form_Load enables the
    // timer.
    splashTimer.setInterval(2000);
    splashTimer.setHandler([this] { onSplashTimer(); });
}

QString StartupWindow::dataPath(const QString& relative) const {
    // The application folder, a separator unless it is the root, and the relative path.
    return PathResolver::joinFolder(PathResolver::applicationFolder(), relative);
}

void StartupWindow::Form_Load() {
    splashTimer.setEnabled(true);
    PlatformServices& services = PlatformServices::current();

    // Without a usable mode in the file the display stays as it is.
    if (const auto mode = StartupChecks::displayMode(dataPath(QStringLiteral("Data\\scr.res"))))
        DisplayResolution::SetScreenResolution(mode->width(), mode->height());

    if (const auto required =
            StartupChecks::requirements(dataPath(QStringLiteral("Data\\data.req")))) {
        SystemInfo::GatherSystemInfo();
        const QString version = SystemInfo::ReadRegistryValue(QStringLiteral(
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion"));
        if (const auto refusal =
                StartupChecks::check(*required, version, SystemInfo::TotalVisibleMemory())) {
            // Stopped before the message box, since a tick while the box waits for the user would
            // open the main window of a refused project.
            splashTimer.setEnabled(false);
            if (!refusal->message.isEmpty())
                services.messageBox(refusal->message, MsgBox::Critical, refusal->title);
            RuntimeExit::endProgram(1);
            // Keeps the remaining stages from running should the call above return.
            return;
        }
    }

    const QString icon = dataPath(QStringLiteral("autorun.ico"));
    if (PathText::FileExists(icon))
        WindowIcon::SetWindowIconFromFile(this, PathResolver::resolve(icon), true);

    if (!PathText::FileExists(dataPath(QStringLiteral("Korvane.dat")))) {
        splashTimer.setEnabled(false);
        RuntimeExit::endWithProjectError(RuntimeExit::kArchiveMissing);
        return;
    }

    // Set before installFonts() runs, which compares the list's folder with it and hands it to the
    // installer as the source folder.
    m_fontsFolder = dataPath(QStringLiteral("Data\\Fonts\\"));
    fontFiles->setPath(PathResolver::resolve(m_fontsFolder));
    installFonts();
}

// Takes a bare file name as the list gives it; the folder comes from m_fontsFolder, so this works
// only after Form_Load has set that.
void StartupWindow::installFont(const QString& fileName) {
    FontInstaller installer;
    installer.setFontFile(fileName);
    installer.setSourceFolder(m_fontsFolder);
    installer.install();
}

void StartupWindow::installFonts() {
    // A missing fonts folder leaves the list on no folder, so nothing is installed from it. The
    // list keeps its folder without the trailing separator the fonts folder is named with.
    if (fontFiles->Path() == QDir::cleanPath(PathResolver::resolve(m_fontsFolder))) {
        for (int i = 0; i < fontFiles->ListCount(); ++i)
            installFont(fontFiles->List(i).value_or(QString()));
    }
    // Reached whether or not fonts were installed, so a project without fonts still starts.
    showSplash();
}

void StartupWindow::showSplash() {
    const QString splash = dataPath(QStringLiteral("data\\sphe.pic"));
    if (!PathText::FileExists(splash)) {
        // No splash: the main window opens at once, without the two seconds.
        finish();
        return;
    }
    CentredPicture::showPicture(*this, *splashImage, splash);
    Show();
}

void StartupWindow::onSplashTimer() {
    finish();
}

void StartupWindow::finish() {
    // The flag is set before the callback runs, so a tick arriving while the main window loads
    // cannot open it a second time.
    if (m_finished) return;
    m_finished = true;
    splashTimer.setEnabled(false);
    if (m_openMainWindow) m_openMainWindow();
    Hide();
}

} // namespace korvane
