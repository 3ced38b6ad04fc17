#pragma once

#include <QString>

#include <functional>

namespace korvane {

// A hidden text box used as state: writing a different text runs the change handler before the
// write returns (writing the page number builds the page); writing the same text again is no
// change and runs nothing, as a text box's Change event behaves.
class HiddenField {
  public:
    const QString& Text() const { return m_text; }
    void setText(const QString& text);
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    // Puts back a text the change handler refused, as if the refused write had never happened:
    // no change is run.
    void putBack(const QString& text) { m_text = text; }

  private:
    QString m_text;
    std::function<void()> m_onChange;
};

} // namespace korvane
