#pragma once

#include "shell/MainWindow.h"

#include <QStringList>

#include <functional>

namespace korvane::test {

// The main window with the action interpreter replaced by a recorder: each action it is handed
// is noted, and an optional hook lets a test act in the middle of a run.
class RecordingMainWindow : public MainWindow {
  public:
    void runAction(QString& actionText) override {
        ran << actionText;
        if (onAction) onAction(actionText);
    }
    QStringList ran;
    std::function<void(const QString&)> onAction;
};

} // namespace korvane::test
