#pragma once

#include "toolkit/Control.h"
#include "toolkit/HiddenField.h"

#include <cstdint>
#include <functional>

class QLineEdit;

namespace korvane {

// The standard text box. Its Text is a hidden field: a write of a different text, by code or by
// the user, runs the Change handler before the write returns; the same text again does not.
class TextBox : public Control {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent = nullptr);

    const QString& Text() const { return m_field.Text(); }
    void setText(const QString& text);
    void setChangeHandler(std::function<void()> handler);
    bool Locked() const { return m_locked; }
    void setLocked(bool on);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void fontChanged() override;

  private:
    void applyColors();

    HiddenField m_field;
    QLineEdit* m_edit;
    bool m_locked = false;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_foreColor = int32_t(0x80000008);
};

} // namespace korvane
