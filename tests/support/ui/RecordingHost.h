#pragma once

#include "runtime/ActionHost.h"
#include "runtime/PageHost.h"
#include "runtime/PageSurface.h"

#include <QStringList>

namespace korvane::test {

// A main window without a shell for the loader's and the actions' tests: a bare surface whose
// host notes what is asked of it instead of running actions or showing windows. Writing the
// page number builds nothing here, so navigation shows as the text written into it.
class RecordingHost : public PageHost, public ActionHost {
  public:
    PageSurface& surface() override { return window; }
    void runAction(QString& action) override { actionsRun << action; }
    void showBackdropWindow() override {
        backdropShown++;
        backdropInUse = true;
    }
    bool pageChangeWaits() const override { return false; }
    void pageBuildBegun() override {}
    void showAboutWindow() override { aboutShown++; }
    bool backdropWindowInUse() const override { return backdropInUse; }
    void hideBackdropWindow() override { backdropHidden++; }
    void showExitWindow() override { exitWindowShown++; }
    void endProgram() override { programEnded++; }

    PageSurface window;
    QStringList actionsRun;
    bool backdropInUse = false;
    int backdropShown = 0;
    int backdropHidden = 0;
    int aboutShown = 0;
    int exitWindowShown = 0;
    int programEnded = 0;
};

} // namespace korvane::test
