#pragma once

#include "toolkit/Control.h"

#include <cstdint>

namespace korvane {

// The standard option button: a round mark and a caption. Of the option buttons of one
// container only one is on; turning one on turns the others off and raises its Click, whether
// the user clicked it or code set its Value.
class OptionButton : public Control {
    Q_OBJECT
  public:
    explicit OptionButton(QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool Value() const { return m_value; }
    void setValue(bool on);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    // 0: the round mark left of the caption, 1: right of it.
    int16_t Alignment() const { return m_alignment; }
    bool setAlignment(int16_t alignment);

    const PropertyTable& propertyTable() const override;

  protected:
    void clickedByUser() override { setValue(true); }
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_caption;
    bool m_value = false;
    int32_t m_backColor = int32_t(0x8000000F);
    int32_t m_foreColor = int32_t(0x80000012);
    int16_t m_alignment = 0;
};

} // namespace korvane
