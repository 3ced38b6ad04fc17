#include "shell/Form1.h"

#include "actions/ActionInterpreter.h"
#include "loader/PageBuilder.h"
#include "loader/PageFinishing.h"
#include "loader/PageNames.h"
#include "loader/WindowState.h"
#include "platform/PathResolver.h"
#include "platform/PlatformServices.h"
#include "platform/forms/ScreenFonts.h"
#include "platform/windows/Module3.h"
#include "services/RegEdit.h"
#include "services/dTools.h"
#include "shell/Form15.h"
#include "shell/Form5.h"
#include "shell/Form6.h"
#include "shell/LiveText.h"
#include "shell/MainWindowStart.h"
#include "shell/PageObjectEvents.h"
#include "shell/RuntimeExit.h"

namespace korvane {

Form1::Form1(QWidget* parent) : PageWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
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

Form1::~Form1() = default;

void Form1::LoadOpen()
{
    m_lastBuildSucceeded = PageBuilder::LoadOpen(*this);
}

void Form1::ExecuteTag(QString& StringToExe)
{
    if (!m_actions) {
        m_actions = std::make_unique<ActionInterpreter>(*this);
        // The actions leave the way the window's close box does.
        m_actions->shell().showClosingWindow = [this] { showExitWindow(); };
        m_actions->shell().endAtOnce = [] { RuntimeExit::endProgram(0); };
    }
    m_actions->ExecuteTag(StringToExe);
}

void Form1::page_Change()
{
    // The page movie is stopped here once the movie player is part of the window.
    LoadOpen();
}

void Form1::pat_Change()
{
    LoadOpen();
}

void Form1::Text1_Change()
{
    WindowState::apply(*this, Text1.Text());
}

void Form1::ListInstalledFonts()
{
    fntlst.Clear();
    for (const QString& family : ScreenFonts::families())
        fntlst.AddItem(family);
}

QString Form1::ReadKey(const QString& Value) const
{
    return RegEdit::RegReadValue(Value);
}

void Form1::lab()
{
    Label3->setVisibleValue(true);
}

void Form1::loadpageslist()
{
    PageNames::loadpageslist(*this);
}

void Form1::sound(const QString& action)
{
    const QString path = pat.Text() + QStringLiteral("data\\") + action + QStringLiteral(".wav");
    if (dTools::FileExists(path))
        PlatformServices::current().playSound(PathResolver::resolve(path));
}

void Form1::Timer3_Timer()
{
    // Once the first page's actions have run, every build runs its page's actions itself, also
    // a new build of page 1; the timer that build started must not run them a second time.
    if (frma.Text() != u"1")
        PageFinishing::runScript(*this, pageTag);
    frma.setText(QStringLiteral("1"));
    Timer3.setEnabled(false);
}

void Form1::Timer5_Timer()
{
    // The page movie's position slider comes with the media controls; until then the movie
    // stands at 0.
    LiveText::refresh(Label1, [this](const QString& key) { return ReadKey(key); }, 0);
}

void Form1::Timer6_Timer()
{
    // The transition effects come with the presentation controls; until then every page shows
    // at once: the canvas is taken away and the timer stops.
    Picture7->setVisibleValue(false);
    Timer6.setEnabled(false);
    if (transitionCount < 1)
        ++transitionCount;
}

Form5& Form1::aboutWindow()
{
    if (!m_about)
        m_about = std::make_unique<Form5>();
    return *m_about;
}

Form6& Form1::exitWindow()
{
    if (!m_exit)
        m_exit = std::make_unique<Form6>();
    return *m_exit;
}

Form15& Form1::backdropWindow()
{
    if (!m_backdrop)
        m_backdrop = std::make_unique<Form15>(*this);
    return *m_backdrop;
}

void Form1::showBackdropWindow()
{
    Form15& backdrop = backdropWindow();
    backdrop.Show();
    backdrop.Tag = QStringLiteral("ok");
    backdrop.setWindowState(2);
    backdrop.setTitle(Caption());
    backdrop.lower();
}

bool Form1::backdropWindowInUse() const
{
    return m_backdrop && m_backdrop->Tag == u"ok";
}

void Form1::hideBackdropWindow()
{
    if (m_backdrop)
        m_backdrop->Hide();
}

void Form1::showAboutWindow()
{
    aboutWindow().Show();
}

void Form1::Form_Load()
{
    Timer5.setEnabled(true);
    MainWindowStart::run(*this);
}

void Form1::Form_Unload(int& /*Cancel*/)
{
    Timer5.setEnabled(false);
    // The exit window unloads every window, this one too when an action started the exit.
    if (m_exitStarted)
        return;
    m_exitStarted = true;
    RuntimeExit::leaveMainWindow(*this);
}

void Form1::Form_Click()
{
    gr->setVisibleValue(false);
}

void Form1::Form_MouseMove(int Button, int /*Shift*/, float X, float /*Y*/)
{
    if (X == 7755) {
        // The notification-area icon's right-button release: the window comes back.
        Show();
        if (backdropWindowInUse())
            backdropWindow().Show();
        Module3::RemoveTrayIcon();
        return;
    }
    hoverSoundPlayed = false;
    labelHoverDone = false;
    gr->setVisibleValue(false);
    gr->setPicture(StdPicture());
    Label3->setCaption(QString());
    Label3->setVisibleValue(false);
    if (!hasTitleBar && Button == 1)
        startWindowDrag();
}

} // namespace korvane
