#pragma once

#include "runtime/ActionHost.h"
#include "runtime/PageHost.h"
#include "runtime/PageSurface.h"
#include "shell/LiveTextLabels.h"
#include "shell/PageChanges.h"
#include "toolkit/ActionRunner.h"

#include <QString>

#include <memory>

namespace korvane {

class AboutWindow;
class ActionInterpreter;
class BackdropWindow;
class ButtonEvents;
class ExitWindow;
class PageMedia;
class PageObjectEvents;
class PictureEvents;
class PictureButtonEvents;
class PresentationEvents;
class ShellWindows;
class TextListEvents;

// The main window: the surface every page is built on and the public face of the runtime. It
// hosts the page loader and the actions; the work behind each member lives in a subsystem: the
// start in MainWindowStart, page builds in PageBuilder, actions in ActionInterpreter, the page
// objects' events in PageObjectEvents, the secondary windows in ShellWindows, the end in
// RuntimeExit.
class MainWindow : public PageSurface, public PageHost, public ActionHost, public ActionRunner {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Builds the page whose number is in the page number field.
    void buildPage();
    // False when the last page build could not open its page file.
    bool lastBuildSucceeded() const { return m_lastBuildSucceeded; }

    // The host interfaces.
    PageSurface& surface() override { return *this; }
    // Runs one action through the action interpreter. While a page asked for waits to be built,
    // the action waits behind it, whatever list it comes from: it runs on that page once the
    // page is built and its opening actions ran.
    void runAction(QString& action) override;
    // The same for the controls that run their own actions, on a copy of the text.
    void runAction(const QString& action) override;
    void showBackdropWindow() override;
    bool pageChangeWaits() const override { return m_pageChanges.changeWaits(); }
    void pageBuildBegun() override { m_pageChanges.buildBegun(); }
    bool backdropWindowInUse() const override;
    void hideBackdropWindow() override;
    void showAboutWindow() override;
    // The exit the actions ask for: the same sequence as closing the window.
    void showExitWindow() override { Unload(); }
    void endProgram() override;

    // The value of a registry path as text; "" when it cannot be read.
    QString readRegistryValue(const QString& fullValuePath) const;
    // Shows the hover status line.
    void showStatusLine();
    // Plays the project's sound "data\<name>.wav" when the file exists.
    void playSound(const QString& name);

    // The shell's secondary windows, made when first needed.
    AboutWindow& aboutWindow();
    ExitWindow& exitWindow();
    BackdropWindow& backdropWindow();

    // Timers' work.
    void onPageOpenTimer();
    void onLiveTextTimer();
    void onTransitionTimer();
    // Something a live text shows has changed (the movie position, the page, a label's text):
    // the live-text timer ticks within a millisecond.
    void liveTextDue();

    // Window events.
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Click() override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;

    // While the window is loaded: the live texts, each change within a millisecond.
    Timer liveTextTimer;
    // 1 once the first page has shown.
    int16_t transitionCount() const { return m_transitionCount; }
    // The music, page movie, transitions and media windows at work.
    PageMedia& media() const { return *m_media; }

  private:
    void runActionNow(QString& action);
    void onPageNumberChange();
    void onAppFolderChange();
    void onWindowStateCodeChange();

    bool m_lastBuildSucceeded = false;
    PageChanges m_pageChanges{*this, [this](QString& action) { runActionNow(action); }};
    LiveTextLabels m_liveText;
    bool m_liveTextTicking = false;
    bool m_exitStarted = false;
    int16_t m_transitionCount = 0;
    std::unique_ptr<ActionInterpreter> m_actions;
    std::unique_ptr<ShellWindows> m_windows;
    std::unique_ptr<PageObjectEvents> m_objectEvents;
    std::unique_ptr<TextListEvents> m_textListEvents;
    std::unique_ptr<PageMedia> m_media;
    std::unique_ptr<ButtonEvents> m_buttonEvents;
    std::unique_ptr<PictureEvents> m_pictureEvents;
    std::unique_ptr<PresentationEvents> m_presentationEvents;
    std::unique_ptr<PictureButtonEvents> m_pictureButtonEvents;
};

} // namespace korvane
