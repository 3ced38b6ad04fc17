#pragma once

#include "toolkit/Control.h"
#include "toolkit/LabelTexts.h"

#include <cstdint>

namespace korvane {

// The standard label: a caption in its own font and colours, wrapped at word boundaries within
// the label, with "&" marking an access key; transparent (BackStyle 0) or opaque (1).
class Label : public Control {
    Q_OBJECT
  public:
    explicit Label(QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // 0 left, 1 right, 2 centre.
    int16_t Alignment() const { return m_alignment; }
    bool setAlignment(int16_t alignment);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // With AutoSize: grow downwards keeping the width (true) or fit one line (false).
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    // 0 transparent, 1 opaque.
    int16_t BackStyle() const { return m_backStyle; }
    bool setBackStyle(int16_t style);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    // 0 none, 1 fixed single.
    int16_t BorderStyle() const { return m_borderStyle; }
    bool setBorderStyle(int16_t style);

    const PropertyTable& propertyTable() const override;

    // Counts the changes of any label's caption or tooltip (LabelTexts tells of each).
    static uint64_t textChanges() { return LabelTexts::instance().changes(); }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void fontChanged() override { fitToCaption(); }

  private:
    int textFlags() const;
    void fitToCaption();

    QString m_caption;
    int16_t m_alignment = 0;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    int16_t m_backStyle = 1;
    int32_t m_backColor = int32_t(0x8000000F);
    int32_t m_foreColor = int32_t(0x80000012);
    int16_t m_borderStyle = 0;
};

} // namespace korvane
