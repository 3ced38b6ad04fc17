#pragma once

#include "toolkit/ActionRunner.h"

#include <QStringList>

#include <functional>

namespace korvane::test {

// Notes every action it is asked to run; an optional hook runs inside the call, as an action
// that reaches back into the caller would.
class RecordingRunner : public ActionRunner {
  public:
    void runAction(const QString& action) override {
        actions << action;
        if (during) during(action);
    }
    QStringList actions;
    std::function<void(const QString&)> during;
};

} // namespace korvane::test
