#include "shell/MainWindow.h"

#include "actions/ActionInterpreter.h"
#include "loader/PageBuilder.h"
#include "loader/PageFinishing.h"
#include "loader/WindowState.h"
#include "services/RegistryPathReader.h"
#include "shell/AboutWindow.h"
#include "shell/BackdropWindow.h"
#include "shell/ButtonEvents.h"
#include "shell/ExitWindow.h"
#include "shell/LiveText.h"
#include "shell/MainWindowStart.h"
#include "shell/PageMedia.h"
#include "shell/PageObjectEvents.h"
#include "shell/PictureButtonEvents.h"
#include "shell/PictureEvents.h"
#include "shell/PresentationEvents.h"
#include "shell/ProjectSounds.h"
#include "shell/RuntimeExit.h"
#include "shell/ShellWindows.h"
#include "shell/TextListEvents.h"
#include "toolkit/LabelTexts.h"
#include "toolkit/TrayIcon.h"

#include <QCoreApplication>

namespace korvane {

MainWindow::MainWindow(QWidget* parent)
    : PageSurface(parent), m_windows(std::make_unique<ShellWindows>(*this)) {
    setObjectName(QStringLiteral("MainWindow"));
    pageNumber.setChangeHandler([this] { onPageNumberChange(); });
    appFolder.setChangeHandler([this] { onAppFolderChange(); });
    windowStateCode.setChangeHandler([this] { onWindowStateCodeChange(); });
    pageOpenTimer.setHandler([this] { onPageOpenTimer(); });
    liveTextTimer.setEnabled(false);
    liveTextTimer.setInterval(1);
    liveTextTimer.setHandler([this] { onLiveTextTimer(); });
    // A label's text written by anything (a script, a control, the page build) may make it live:
    // the timer wakes, and the label shows its live text at the next short tick. The live texts'
    // own writes during a tick are no news.
    connect(&LabelTexts::instance(), &LabelTexts::changed, this, [this] {
        if (!m_liveTextTicking) liveTextDue();
    });
    transitionTimer.setHandler([this] { onTransitionTimer(); });
    m_objectEvents = std::make_unique<PageObjectEvents>(*this);
    m_textListEvents = std::make_unique<TextListEvents>(*this);
    setActionRunner(this);
    m_media = std::make_unique<PageMedia>(*this);
    m_buttonEvents = std::make_unique<ButtonEvents>(*this, *m_objectEvents);
    m_pictureEvents = std::make_unique<PictureEvents>(*this, *m_objectEvents);
    m_presentationEvents = std::make_unique<PresentationEvents>(*this, *m_objectEvents);
    m_pictureButtonEvents = std::make_unique<PictureButtonEvents>(*this, *m_objectEvents);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildPage() {
    // A later page finds the start complete, as it would without the wait for the first paint.
    startAfterFirstPaint.runNow();
    // After a page passed over, the window still shows the page the user left under its cover,
    // which is where the change to the page asked for starts.
    m_media->keepOldPage();
    m_lastBuildSucceeded = PageBuilder::buildPage(*this);
    // A page whose opening actions went on to another page stays under that cover: the page
    // asked for is built next, in its place.
    if (m_pageChanges.changeWaits()) return;
    // A page that was not built starts no transition: what the window has shows again.
    if (!m_lastBuildSucceeded)
        m_media->showPageAsIs();
    else
        m_media->pageBuilt(transitionCode.Text());
    m_liveText.pageBuilt();
    liveTextDue();
}

void MainWindow::runAction(QString& action) {
    if (m_pageChanges.changeWaits()) {
        m_pageChanges.deferAction(action);
        return;
    }
    runActionNow(action);
}

void MainWindow::runActionNow(QString& action) {
    if (!m_actions) m_actions = std::make_unique<ActionInterpreter>(*this);
    m_actions->runAction(action);
}

void MainWindow::runAction(const QString& action) {
    QString text = action;
    runAction(text);
}

void MainWindow::onPageNumberChange() {
    m_pageChanges.run([this] {
        m_media->leavePage();
        buildPage();
        // The new page reaches the screen before the old page's objects are destroyed: what the
        // change left pending runs now, the drawing last, as it would right after the change,
        // while the destruction of the old objects waits for the event loop (a deferred delete
        // never runs inside the event that asked for it). Destroying a page of 250 objects
        // would otherwise delay the new page by a millisecond.
        QCoreApplication::sendPostedEvents();
    });
}

void MainWindow::onAppFolderChange() {
    m_pageChanges.run([this] { buildPage(); });
}

void MainWindow::onWindowStateCodeChange() {
    WindowState::apply(*this, windowStateCode.Text());
}

QString MainWindow::readRegistryValue(const QString& fullValuePath) const {
    return RegistryPathReader::RegReadValue(fullValuePath);
}

void MainWindow::showStatusLine() {
    statusLine().setVisibleValue(true);
}

void MainWindow::playSound(const QString& name) {
    ProjectSounds::play(appFolder.Text(), name);
}

void MainWindow::onPageOpenTimer() {
    // The first page's actions may name objects of the directory, whether or not the window has
    // been painted by now (it may be hidden behind an intro movie, or the window manager may
    // not have shown it yet on a loaded machine). The music still waits for the paint.
    startAfterFirstPaint.runNow();
    // Once the first page's actions have run, every build runs its page's actions itself, also
    // a new build of page 1; the timer that build started must not run them a second time.
    if (firstPageOpened.Text() != u"1") PageFinishing::runScript(*this, openingScript());
    firstPageOpened.setText(QStringLiteral("1"));
    pageOpenTimer.setEnabled(false);
}

void MainWindow::onLiveTextTimer() {
    m_liveTextTicking = true;
    const bool live = m_liveText.tick(
        labels, [this](const QString& key) { return readRegistryValue(key); },
        m_media->playerSeconds());
    m_liveTextTicking = false;
    // A page without live texts sleeps until a label's text is written; one with live texts,
    // until what they show can change next.
    const int interval = live ? m_liveText.dueIn() : LiveTextLabels::kIdleInterval;
    if (live || liveTextTimer.Interval() != interval) liveTextTimer.setInterval(interval);
}

void MainWindow::liveTextDue() {
    // A timer already due keeps its count: a burst of changes is one tick.
    if (liveTextTimer.Interval() != 1) liveTextTimer.setInterval(1);
}

void MainWindow::onTransitionTimer() {
    // The first page shows at once; every later page changes from the old one with its
    // transition. The timer stops first, so that a transition never runs twice.
    transitionTimer.setEnabled(false);
    if (m_transitionCount < 1) {
        ++m_transitionCount;
        m_media->showPageAsIs();
    } else {
        m_media->playTransition(transitionCode.Text());
    }
}

AboutWindow& MainWindow::aboutWindow() {
    return m_windows->about();
}

ExitWindow& MainWindow::exitWindow() {
    return m_windows->exit();
}

BackdropWindow& MainWindow::backdropWindow() {
    return m_windows->backdrop();
}

void MainWindow::showBackdropWindow() {
    m_windows->showBackdrop(Caption());
}

bool MainWindow::backdropWindowInUse() const {
    return m_windows->backdropInUse();
}

void MainWindow::hideBackdropWindow() {
    m_windows->hideBackdrop();
}

void MainWindow::showAboutWindow() {
    aboutWindow().Show();
}

void MainWindow::endProgram() {
    RuntimeExit::endProgram(0);
}

void MainWindow::Form_Load() {
    liveTextTimer.setEnabled(true);
    const std::function<void()> extras = MainWindowStart::run(*this);
    // A window closed during its first page has begun the exit: no music starts.
    if (!isLoaded()) return;
    if (extras) startAfterFirstPaint.set(extras);
    // The music waits for the first page's paint on its own: the probing of the sound outputs
    // would otherwise keep the window unmapped or black for a second or more, or for good.
    m_media->startMusicAfterFirstPaint();
    m_media->prepareSoundsAfterFirstPaint();
}

void MainWindow::Form_Unload(int& /*Cancel*/) {
    startAfterFirstPaint.drop();
    m_media->dropLateStarts();
    liveTextTimer.setEnabled(false);
    m_media->closeWindows();
    PresentationEvents::closePictureWindows();
    // The exit window unloads every window, this one too when an action started the exit.
    if (m_exitStarted) return;
    m_exitStarted = true;
    RuntimeExit::leaveMainWindow(*this);
}

void MainWindow::Form_Click() {
    hoverPicture().setVisibleValue(false);
}

void MainWindow::Form_MouseMove(int Button, int /*Shift*/, float X, float /*Y*/) {
    if (X == TrayIcon::kRightButtonUp) {
        // The notification-area icon's right-button release: the window comes back.
        Show();
        if (backdropWindowInUse()) backdropWindow().Show();
        TrayIcon::RemoveTrayIcon();
        return;
    }
    m_objectEvents->onWindowMouseMove(Button);
}

} // namespace korvane
