#pragma once

#include "runtime/PageWindow.h"

#include <QString>

#include <memory>

namespace korvane {

class ActionInterpreter;
class BackdropWindow;
class AboutWindow;
class ExitWindow;
class PageObjectEvents;

// The main window: the surface every page is built on and the public face of the runtime's
// shared state. Its work lives in the subsystems: the start in MainWindowStart, page builds in
// the page loader, archives in ProjectStorage, variables in RuntimeVariables.
class MainWindow : public PageWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Builds the page whose number is in page.
    void LoadOpen();
    // Runs one action through the action interpreter.
    void ExecuteTag(QString& StringToExe) override;
    // False when the last page build could not open its page file.
    bool lastBuildSucceeded() const { return m_lastBuildSucceeded; }

    // Archive operations.
    bool OpenProjectArchive() { return storage.OpenProjectArchive(); }
    QString pckex(const QString& flinfo) { return storage.extractProjectMember(flinfo); }
    void OpenButtonPack(const QString& path) { storage.OpenButtonPack(path); }
    QString pckexbut(const QString& flinfo) { return storage.extractButtonPackMember(flinfo); }
    bool OpenResourcePack(const QString& name) { return storage.OpenResourcePack(name); }
    QString pckexRes(const QString& flinfo) { return storage.extractResourcePackMember(flinfo); }

    // Services of the window.
    void ListInstalledFonts();
    QString ReadKey(const QString& Value) const;
    void lab();
    void loadpageslist();

    // Plays the wave file "data\" + action + ".wav" of the application folder when it exists.
    void sound(const QString& action);

    // Timers' work.
    void Timer3_Timer();
    void Timer5_Timer();
    void Timer6_Timer();

    // The shell's small windows, made when first needed: About, exit and backdrop.
    AboutWindow& aboutWindow();
    ExitWindow& exitWindow();
    BackdropWindow& backdropWindow();
    void showBackdropWindow() override;
    bool backdropWindowInUse() const override;
    void hideBackdropWindow() override;
    void showAboutWindow() override;
    // The exit the actions ask for: the same sequence as closing the window.
    void showExitWindow() { Unload(); }

    // Window events.
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Click() override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;

    // The hover state the event routing keeps for the whole window.
    bool hoverSoundPlayed = false;
    bool labelHoverDone = false;
    bool buttonHoverDone = false;
    bool candyHoverDone = false;

    Timer Timer5;                   // 1 ms while the window is loaded: the live texts
    PictureBox* Picture7 = nullptr; // the canvas a page transition is drawn on
    int16_t transitionCount = 0;    // 1 once the first page has shown

  private:
    void page_Change();
    void pat_Change();
    void Text1_Change();

    bool m_lastBuildSucceeded = false;
    std::unique_ptr<ActionInterpreter> m_actions;
    bool m_exitStarted = false;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<ExitWindow> m_exit;
    std::unique_ptr<BackdropWindow> m_backdrop;
    std::unique_ptr<PageObjectEvents> m_objectEvents;
};

} // namespace korvane
