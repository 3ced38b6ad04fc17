#pragma once

#include "toolkit/Control.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace korvane {

class PropertyBag;

// A caption that behaves as a hyperlink: under the pointer it takes the link colour and an
// underline, the pointer becomes a hand and the hover sound plays; a click raises BeforeJump
// (whose handler may cancel), opens the address unless cancelled, then raises Click.
class LinkLabel : public Control {
    Q_OBJECT
  public:
    // What a new link label holds as its address: it names nothing and is never opened.
    static const QString kPlaceholderUrl;

    explicit LinkLabel(QWidget* parent = nullptr);

    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    // 0 transparent, 1 opaque; other values are refused.
    int32_t BackStyle() const { return m_backStyle; }
    bool setBackStyle(int32_t style);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString Caption2() const { return QString(); }
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour);
    // Stored only; nothing draws with the drop colour or its angles.
    int32_t DropColor() const { return m_dropColor; }
    void setDropColor(int32_t colour);
    int16_t DropColorAngleLeft() const { return m_angleLeft; }
    void setDropColorAngleLeft(int16_t angle);
    int16_t DropColorAngleTop() const { return m_angleTop; }
    void setDropColorAngleTop(int16_t angle);
    bool Hover() const { return m_hover; }
    void setHover(bool on);
    int32_t LinkColor() const { return m_linkColor; }
    void setLinkColor(int32_t colour);
    const Picture& LinkPicture() const { return m_picture; }
    void setLinkPicture(const Picture& picture);
    // 0 caption style, 1 picture style; other values are refused.
    int32_t Style() const { return m_style; }
    bool setStyle(int32_t style);
    const QString& url() const { return m_url; }
    void seturl(const QString& url) { m_url = url; }
    int32_t ScaleHeight() const;
    int32_t ScaleWidth() const;

    // Opens a text through the platform's opener and gives its result code (42 opened, 2 not);
    // 0 and nothing opened for an empty text or a placeholder address.
    int32_t HyperJump(const QString& url);
    // Brings the caption's colour and underline in line with the hover state.
    void Refresh();

    // The caption's current look (for tests and drawing).
    int32_t captionColour() const { return m_captionColour; }
    bool captionUnderlined() const { return FontUnderline(); }
    bool isHovered() const { return m_hovered; }

    std::function<void(bool& Cancel)> BeforeJump;
    std::function<void()> Change;
    std::function<void()> Resize;

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void clickedByUser() override { handleClick(); }
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void fontChanged() override;

  private:
    void startHover();
    void endHover();
    void handleClick();
    void fitCaption();
    void playHoverSound() const;

    bool m_busy = false;
    bool m_hovered = false;
    bool m_pointerInside = false;
    bool m_hover = true;
    int32_t m_backColor = int32_t(0x8000000F);
    int32_t m_backStyle = 1;
    int32_t m_foreColor = int32_t(0x80000012);
    int32_t m_dropColor = 0xFFFFFF;
    int16_t m_angleLeft = 15;
    int16_t m_angleTop = 15;
    int32_t m_linkColor = 0xFF0000;
    Picture m_picture;
    int32_t m_style = 0;
    QString m_url;
    QString m_caption;
    int32_t m_captionColour = int32_t(0x80000012);
};

} // namespace korvane
