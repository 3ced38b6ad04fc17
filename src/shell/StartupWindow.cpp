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

namespace korvane {

StartupWindow::StartupWindow(std::function<void()> openMainWindow, QWidget* parent)
    : Form(parent), m_openMainWindow(std::move(openMainWindow)) {
    setObjectName(QStringLiteral("StartupWindow"));
    setBorderStyle(0);
    Image1 = new Image(this);
    Image1->Move(0, 0);
    File1 = new FileListBox(this);
    File1->setVisibleValue(false);
    File1->setPattern(QStringLiteral("*.ttf;*.fon"));
    Timer1.setInterval(2000);
    Timer1.setHandler([this] { Timer1_Timer(); });
}

QString StartupWindow::dataPath(const QString& relative) const {
    // The application folder, a separator unless it is the root, and the relative path.
    return PathResolver::joinFolder(PathResolver::applicationFolder(), relative);
}

void StartupWindow::Form_Load() {
    Timer1.setEnabled(true);
    PlatformServices& services = PlatformServices::current();

    if (const auto mode = StartupChecks::displayMode(dataPath(QStringLiteral("Data\\scr.res"))))
        DisplayResolution::SetScreenResolution(mode->width(), mode->height());

    if (const auto required =
            StartupChecks::requirements(dataPath(QStringLiteral("Data\\data.req")))) {
        SystemInfo::GatherSystemInfo();
        const QString version = SystemInfo::ReadRegistryValue(QStringLiteral(
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion"));
        if (const auto refusal =
                StartupChecks::check(*required, version, SystemInfo::TotalVisibleMemory())) {
            Timer1.setEnabled(false);
            if (!refusal->message.isEmpty())
                services.messageBox(refusal->message, MsgBox::Critical, refusal->title);
            RuntimeExit::endProgram(1);
            return;
        }
    }

    const QString icon = dataPath(QStringLiteral("autorun.ico"));
    if (PathText::FileExists(icon))
        WindowIcon::SetWindowIconFromFile(this, PathResolver::resolve(icon), true);

    if (!PathText::FileExists(dataPath(QStringLiteral("Korvane.dat")))) {
        Timer1.setEnabled(false);
        services.messageBox(QStringLiteral("Warning: Could not find data file \"Korvane.dat\""),
                            MsgBox::Critical, services.applicationTitle());
        RuntimeExit::endProgram(1);
        return;
    }

    m_fontsFolder = dataPath(QStringLiteral("Data\\Fonts\\"));
    File1->setPath(PathResolver::resolve(m_fontsFolder));
    cmdInstall_Click();
}

void StartupWindow::installfont(const QString& FontName) {
    FontInstaller installer;
    installer.setFontFile(FontName);
    installer.setSourceFolder(m_fontsFolder);
    installer.install();
}

void StartupWindow::cmdInstall_Click() {
    // A missing fonts folder leaves the list on no folder, so nothing is installed from it.
    if (File1->Path() == PathResolver::resolve(m_fontsFolder)) {
        for (int i = 0; i < File1->ListCount(); ++i)
            installfont(File1->List(i).value_or(QString()));
    }
    cont();
}

void StartupWindow::cont() {
    const QString splash = dataPath(QStringLiteral("data\\sphe.pic"));
    if (!PathText::FileExists(splash)) {
        // No splash: the main window opens at once, without the two seconds.
        finish();
        return;
    }
    CentredPicture::showPicture(*this, *Image1, splash);
    Show();
}

void StartupWindow::Timer1_Timer() {
    finish();
}

void StartupWindow::finish() {
    if (m_finished) return;
    m_finished = true;
    Timer1.setEnabled(false);
    if (m_openMainWindow) m_openMainWindow();
    Hide();
}

} // namespace korvane
