#pragma once

#include "toolkit/Control.h"
#include "toolkit/StepTimer.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>

namespace korvane {

class PropertyBag;

// A text that moves across an area step by step, to the right ("0"), to the left ("1"),
// downwards ("2") or upwards ("3"), and re-enters from the opposite side. A caption holding
// variable references is kept as a template, expanded at the next step and again at the first
// step after any variable changed, so the values shown follow the variables while the text
// moves. The same variables give the same text, so a step between changes makes nothing anew:
// a caption of megabytes made at every step would keep a processor busy.
class ScrollingText : public Control {
    Q_OBJECT
  public:
    // One step, in twips.
    static constexpr int kStep = 30;
    // The caption a stored control reads when it stored none, and the one it does not store.
    static const QString kReadDefaultCaption;
    static const QString kWriteDefaultCaption;

    explicit ScrollingText(QWidget* parent = nullptr);

    bool StoredEnabled() const { return m_enabled; }
    void setStoredEnabled(bool on) { m_enabled = on; }
    int16_t BackStyle() const { return m_backStyle; }
    void setBackStyle(int16_t style) { m_backStyle = style; }
    int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int16_t style) { m_borderStyle = style; }
    // The direction code; a change places the text at the start of its new path.
    const QString& Text() const { return m_direction; }
    void setText(const QString& code);
    // Milliseconds between steps; 0 stops the steps.
    int32_t Interval() const { return m_interval; }
    bool setInterval(int32_t ms);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    bool FontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool on) { m_fontTransparent = on; }
    const Picture& BackPicture() const { return m_picture; }
    void setBackPicture(const Picture& picture);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);

    // Expands the variable references of a template: the host gives the runtime's expansion
    // and a count of the changes of its variables, which moves whenever an expansion of the
    // same template may give another text.
    void setExpander(std::function<QString(const QString&)> expand,
                     std::function<uint64_t()> changes);

    // The text's place and size inside the area, in twips.
    double textLeft() const { return m_left; }
    double textTop() const { return m_top; }
    void setTextPosition(double left, double top);
    double textWidth() const { return m_textWidth; }
    double textHeight() const { return m_textHeight; }
    const QString& captionTemplate() const { return m_template; }

    // One step: template capture, expansion when the caption is not the template's expansion
    // with the variables as they are, motion.
    void onStepTimer();

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void fontChanged() override {
        measure();
        m_shownText = QImage();
    }

  private:
    // Notes what the caption holds: whether it is a template and what of it is shown.
    void noteCaption();
    void measure();
    // Draws the whole area: the back colour or picture and the text at its place.
    void paintArea(QPainter& painter);
    bool overText(const QPointF& pixels) const;
    // The text's box in pixels: the caption is drawn in it and clipped to it.
    QRectF textBox() const;
    void drawCaption(QPainter& painter, const QRectF& box) const;
    // The caption drawn once on the back colour, for a text that moves over a plain colour;
    // null for a text too large to keep.
    const QImage* shownText(const QColor& back);
    void setTemplate(const QString& text);

    bool m_enabled = false;
    int16_t m_backStyle = 0;
    int16_t m_borderStyle = 0;
    QString m_direction = QStringLiteral("3");
    int32_t m_interval = 0;
    QString m_caption;
    // What scrolls of the caption: a screenful (ShownText::screenful) in the font's character
    // set. Its lines never wrap, so a line longer than a window can show is cut.
    QString m_shownCaption;
    // The caption's screenful, found once per caption: each of the font's settings measures the
    // text again, and finding it walks the whole caption.
    QString m_screenful;
    QString m_template;
    // Whether the caption and the template hold the end marker, looked for once per text.
    bool m_captionIsTemplate = false;
    bool m_templateExpands = false;
    QImage m_shownText;
    int32_t m_foreColor = 0xFF;
    bool m_fontTransparent = false;
    Picture m_picture;
    int32_t m_backColor = int32_t(0x8000000F);
    double m_left = 0;
    double m_top = 0;
    double m_textWidth = 0;
    double m_textHeight = 0;
    // Repeats every Interval and keeps its grid: the text makes a step of 30 twips at each of
    // its ticks, however late the machine's wake-ups come.
    StepTimer m_timer;
    std::function<QString(const QString&)> m_expand;
    std::function<uint64_t()> m_changes;
    // The count of the variables' changes at which the caption was made from the template; none
    // while the caption is not the template's expansion (a caption written from outside).
    std::optional<uint64_t> m_expandedAt;
};

} // namespace korvane
