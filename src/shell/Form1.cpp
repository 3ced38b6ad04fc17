#include "shell/Form1.h"

#include "loader/PageBuilder.h"
#include "loader/PageFinishing.h"
#include "loader/PageNames.h"
#include "loader/WindowState.h"
#include "platform/forms/ScreenFonts.h"
#include "platform/windows/Module3.h"
#include "services/RegEdit.h"
#include "shell/MainWindowStart.h"
#include "shell/RuntimeExit.h"

namespace korvane {

Form1::Form1(QWidget* parent) : PageWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    page.setChangeHandler([this] { page_Change(); });
    pat.setChangeHandler([this] { pat_Change(); });
    Text1.setChangeHandler([this] { Text1_Change(); });
    Timer3.setHandler([this] { Timer3_Timer(); });
    Timer6.setHandler([this] { Timer6_Timer(); });
}

Form1::~Form1() = default;

void Form1::LoadOpen()
{
    m_lastBuildSucceeded = PageBuilder::LoadOpen(*this);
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

void Form1::Timer3_Timer()
{
    PageFinishing::runScript(*this, pageTag);
    frma.setText(QStringLiteral("1"));
    Timer3.setEnabled(false);
}

void Form1::Timer6_Timer()
{
    // The transition effects come with the presentation controls; until then every page shows
    // at once.
    Timer6.setEnabled(false);
}

void Form1::Form_Load()
{
    MainWindowStart::run(*this);
}

void Form1::Form_Unload(int& /*Cancel*/)
{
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
