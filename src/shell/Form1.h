#pragma once

#include "loader/PageWindow.h"

#include <QString>

namespace korvane {

// The main window: the surface every page is built on and the public face of the runtime's
// shared state. Its work lives in the subsystems: the start in MainWindowStart, page builds in
// the page loader, archives in ProjectStorage, variables in RuntimeVariables.
class Form1 : public PageWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Builds the page whose number is in page.
    void LoadOpen();
    // False when the last page build could not open its page file.
    bool lastBuildSucceeded() const { return m_lastBuildSucceeded; }

    // Archive operations.
    bool OpenProjectArchive() { return storage.OpenProjectArchive(); }
    QString pckex(const QString& flinfo) { return storage.pckex(flinfo); }
    void OpenButtonPack(const QString& path) { storage.OpenButtonPack(path); }
    QString pckexbut(const QString& flinfo) { return storage.pckexbut(flinfo); }
    bool OpenResourcePack(const QString& name) { return storage.OpenResourcePack(name); }
    QString pckexRes(const QString& flinfo) { return storage.pckexRes(flinfo); }

    // Services of the window.
    void ListInstalledFonts();
    QString ReadKey(const QString& Value) const;
    void lab();
    void loadpageslist();

    // Timers' work.
    void Timer3_Timer();
    void Timer6_Timer();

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

private:
    void page_Change();
    void pat_Change();
    void Text1_Change();

    bool m_lastBuildSucceeded = false;
};

} // namespace korvane
