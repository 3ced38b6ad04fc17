#include "shell/MainWindow.h"

#include "actions/ActionInterpreter.h"
#include "core/PathResolver.h"
#include "core/PlatformServices.h"
#include "loader/PageBuilder.h"
#include "loader/PageFinishing.h"
#include "loader/PageNames.h"
#include "loader/WindowState.h"
#include "services/PathText.h"
#include "services/RegistryPathReader.h"
#include "shell/AboutWindow.h"
#include "shell/BackdropWindow.h"
#include "shell/ExitWindow.h"
#include "shell/LiveText.h"
#include "shell/MainWindowStart.h"
#include "shell/PageObjectEvents.h"
#include "shell/RuntimeExit.h"
#include "toolkit/ScreenFonts.h"
#include "toolkit/TrayIcon.h"

namespace korvane {

MainWindow::MainWindow(QWidget* parent) : PageWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    page.setChangeHandler([this] { page_Change(); });
    pat.setChangeHandler([this] { pat_Change(); });
    Text1.setChangeHandler([this] { Text1_Change(); });
    Timer3.setHandler([this] { Timer3_Timer(); });
    Timer5.setEnabled(false);
    Timer5.setInterval(1);
    Timer5.setHandler([this] { Timer5_Timer(); });
    Timer6.setHandler([this] { Timer6_Timer(); });
    Picture7 = new PictureBox(this);
    Picture7->setName(QStringLiteral("Picture7"));
    Picture7->setVisibleValue(false);
    m_objectEvents = std::make_unique<PageObjectEvents>(*this);
}

MainWindow::~MainWindow() = default;

void MainWindow::LoadOpen() {
    m_lastBuildSucceeded = PageBuilder::LoadOpen(*this);
}

void MainWindow::ExecuteTag(QString& StringToExe) {
    if (!m_actions) {
        m_actions = std::make_unique<ActionInterpreter>(*this);
        // The actions leave the way the window's close box does.
        m_actions->shell().showClosingWindow = [this] { showExitWindow(); };
        m_actions->shell().endAtOnce = [] { RuntimeExit::endProgram(0); };
    }
    m_actions->ExecuteTag(StringToExe);
}

void MainWindow::page_Change() {
    // The page movie is stopped here once the movie player is part of the window.
    LoadOpen();
}

void MainWindow::pat_Change() {
    LoadOpen();
}

void MainWindow::Text1_Change() {
    WindowState::apply(*this, Text1.Text());
}

void MainWindow::ListInstalledFonts() {
    fntlst.Clear();
    for (const QString& family : ScreenFonts::families())
        fntlst.AddItem(family);
}

QString MainWindow::ReadKey(const QString& Value) const {
    return RegistryPathReader::RegReadValue(Value);
}

void MainWindow::lab() {
    Label3->setVisibleValue(true);
}

void MainWindow::loadpageslist() {
    PageNames::loadpageslist(*this);
}

void MainWindow::sound(const QString& action) {
    const QString path = pat.Text() + QStringLiteral("data\\") + action + QStringLiteral(".wav");
    if (PathText::FileExists(path))
        PlatformServices::current().playSound(PathResolver::resolve(path));
}

void MainWindow::Timer3_Timer() {
    // Once the first page's actions have run, every build runs its page's actions itself, also
    // a new build of page 1; the timer that build started must not run them a second time.
    if (frma.Text() != u"1") PageFinishing::runScript(*this, pageTag);
    frma.setText(QStringLiteral("1"));
    Timer3.setEnabled(false);
}

void MainWindow::Timer5_Timer() {
    // The page movie's position slider comes with the media controls; until then the movie
    // stands at 0.
    LiveText::refresh(
        Label1, [this](const QString& key) { return ReadKey(key); }, 0);
}

void MainWindow::Timer6_Timer() {
    // The transition effects come with the presentation controls; until then every page shows
    // at once: the canvas is taken away and the timer stops.
    Picture7->setVisibleValue(false);
    Timer6.setEnabled(false);
    if (transitionCount < 1) ++transitionCount;
}

AboutWindow& MainWindow::aboutWindow() {
    if (!m_about) m_about = std::make_unique<AboutWindow>();
    return *m_about;
}

ExitWindow& MainWindow::exitWindow() {
    if (!m_exit) m_exit = std::make_unique<ExitWindow>();
    return *m_exit;
}

BackdropWindow& MainWindow::backdropWindow() {
    if (!m_backdrop) m_backdrop = std::make_unique<BackdropWindow>(*this);
    return *m_backdrop;
}

void MainWindow::showBackdropWindow() {
    BackdropWindow& backdrop = backdropWindow();
    backdrop.Show();
    backdrop.Tag = QStringLiteral("ok");
    backdrop.setWindowState(2);
    backdrop.setTitle(Caption());
    backdrop.lower();
}

bool MainWindow::backdropWindowInUse() const {
    return m_backdrop && m_backdrop->Tag == u"ok";
}

void MainWindow::hideBackdropWindow() {
    if (m_backdrop) m_backdrop->Hide();
}

void MainWindow::showAboutWindow() {
    aboutWindow().Show();
}

void MainWindow::Form_Load() {
    Timer5.setEnabled(true);
    MainWindowStart::run(*this);
}

void MainWindow::Form_Unload(int& /*Cancel*/) {
    Timer5.setEnabled(false);
    // The exit window unloads every window, this one too when an action started the exit.
    if (m_exitStarted) return;
    m_exitStarted = true;
    RuntimeExit::leaveMainWindow(*this);
}

void MainWindow::Form_Click() {
    gr->setVisibleValue(false);
}

void MainWindow::Form_MouseMove(int Button, int /*Shift*/, float X, float /*Y*/) {
    if (X == TrayIcon::kRightButtonUp) {
        // The notification-area icon's right-button release: the window comes back.
        Show();
        if (backdropWindowInUse()) backdropWindow().Show();
        TrayIcon::RemoveTrayIcon();
        return;
    }
    hoverSoundPlayed = false;
    labelHoverDone = false;
    gr->setVisibleValue(false);
    gr->setPicture(Picture());
    Label3->setCaption(QString());
    Label3->setVisibleValue(false);
    if (!hasTitleBar && Button == 1) startWindowDrag();
}

} // namespace korvane
