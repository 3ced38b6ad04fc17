#pragma once

#include "shell/Form1.h"

#include <QStringList>

#include <functional>

namespace korvane::test {

// The main window with the action interpreter replaced by a recorder: each action it is handed
// is noted, and an optional hook lets a test act in the middle of a run.
class RecordingForm1 : public Form1 {
  public:
    void ExecuteTag(QString& StringToExe) override {
        ran << StringToExe;
        if (onAction) onAction(StringToExe);
    }
    QStringList ran;
    std::function<void(const QString&)> onAction;
};

} // namespace korvane::test
