#pragma once

#include "toolkit/Control.h"

#include <QImage>
#include <cstdint>

namespace korvane {

class PropertyBag;

// A label that draws everything itself into an image of its own size: a two-colour gradient
// left to right or top to bottom, or a four-corner gradient, a caption (horizontal, or turned a
// quarter turn to read bottom to top) with an optional drop shadow, and a flat or 3-D border.
// Every property change, resize and show redraws the whole image.
class GradientLabel : public Control {
    Q_OBJECT
  public:
    explicit GradientLabel(QWidget* parent = nullptr);

    // 0 horizontal two-colour gradient, 2 four corners, any other value vertical.
    int32_t GradientType() const { return m_gradientType; }
    void setGradientType(int32_t type) { m_gradientType = type, redraw(); }
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption, redraw(); }
    const StdFont& Fount() const { return Font(); }
    void setFount(const StdFont& font) { setFont(font); }
    int32_t CaptionColour() const { return m_captionColour; }
    void setCaptionColour(int32_t c) { m_captionColour = c, redraw(); }
    int32_t Colour1() const { return m_colour[0]; }
    void setColour1(int32_t c) { m_colour[0] = c, redraw(); }
    int32_t Colour2() const { return m_colour[1]; }
    void setColour2(int32_t c) { m_colour[1] = c, redraw(); }
    int32_t Colour3() const { return m_colour[2]; }
    void setColour3(int32_t c) { m_colour[2] = c, redraw(); }
    int32_t Colour4() const { return m_colour[3]; }
    void setColour4(int32_t c) { m_colour[3] = c, redraw(); }
    // 0 horizontal; 1 vertical; other values draw the caption turned without reshaping.
    int32_t LabelType() const { return m_labelType; }
    void setLabelType(int32_t type) { m_labelType = type, redraw(); }
    // 0 start, 1 centre, 2 end of the text direction; other values keep the last alignment.
    int32_t CaptionAlignment() const { return m_captionAlignment; }
    void setCaptionAlignment(int32_t a) { m_captionAlignment = a, redraw(); }
    // 0 none, 1 flat, 2 to 7 the 3-D styles; other values none.
    int32_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int32_t style) { m_borderStyle = style, redraw(); }
    int32_t HighlightColour() const { return m_highlight; }
    void setHighlightColour(int32_t c) { m_highlight = c, redraw(); }
    int32_t HighlightDKColour() const { return m_highlightDk; }
    void setHighlightDKColour(int32_t c) { m_highlightDk = c, redraw(); }
    int32_t ShadowColour() const { return m_shadow; }
    void setShadowColour(int32_t c) { m_shadow = c, redraw(); }
    int32_t ShadowDKColour() const { return m_shadowDk; }
    void setShadowDKColour(int32_t c) { m_shadowDk = c, redraw(); }
    int32_t FlatBorderColour() const { return m_flatBorder; }
    void setFlatBorderColour(int32_t c) { m_flatBorder = c, redraw(); }
    int32_t TextShadowColour() const { return m_textShadowColour; }
    void setTextShadowColour(int32_t c) { m_textShadowColour = c, redraw(); }
    bool TextShadow() const { return m_textShadow; }
    void setTextShadow(bool on) { m_textShadow = on, redraw(); }
    int16_t TextShadowYOffset() const { return m_shadowY; }
    void setTextShadowYOffset(int16_t y) { m_shadowY = y, redraw(); }
    int16_t TextShadowXOffset() const { return m_shadowX; }
    void setTextShadowXOffset(int16_t x) { m_shadowX = x, redraw(); }

    // The drawn image (for tests and snapshots).
    const QImage& image() const { return m_image; }
    // One full repaint pass.
    void redraw();

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void fontChanged() override { redraw(); }

  private:
    void drawGradient();
    void drawCaption();
    void drawEdges();

    QImage m_image;
    int32_t m_gradientType = 0;
    QString m_caption;
    int32_t m_captionColour = 0xFFFFFF;
    int32_t m_colour[4] = {0x000000, 0xFF0000, 0x00FFFF, 0x0000FF};
    int32_t m_labelType = 0;
    int32_t m_captionAlignment = 0;
    int32_t m_borderStyle = 0;
    int32_t m_highlight = int32_t(0x80000014);
    int32_t m_highlightDk = int32_t(0x80000016);
    int32_t m_shadow = int32_t(0x80000010);
    int32_t m_shadowDk = int32_t(0x80000015);
    int32_t m_flatBorder = 0;
    int32_t m_textShadowColour = 0;
    bool m_textShadow = false;
    int16_t m_shadowY = 2;
    int16_t m_shadowX = 2;
    // The text alignment of the last pass, kept when the alignment names none.
    int m_lastAlignment = 0;
    bool m_reshaping = false;
};

} // namespace korvane
