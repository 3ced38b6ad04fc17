#pragma once

#include <QObject>

#include <cstdint>

namespace korvane {

// The changes of every label's caption and tooltip: a count, so that a reader of many labels can
// tell that none has changed without looking at each, and a signal at each change, so that it
// can sleep until one does instead of looking again and again.
class LabelTexts : public QObject {
    Q_OBJECT
  public:
    static LabelTexts& instance();

    uint64_t changes() const { return m_changes; }
    // A label's caption or tooltip was written.
    void noteChange();

  signals:
    void changed();

  private:
    LabelTexts() = default;

    uint64_t m_changes = 0;
};

} // namespace korvane
