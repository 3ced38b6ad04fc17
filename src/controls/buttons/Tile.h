#pragma once

#include "controls/buttons/TileProperties.h"
#include "toolkit/Control.h"

#include <cstdint>
#include <functional>

namespace korvane {

class AlphaPicture;
class AlphaShape;
class Label;
class PropertyBag;

// A tile on a page: a coloured background shape with an icon and a caption, lighter and shifted
// while the pointer is over it. It draws nothing itself: the background shape, the icon picture,
// the caption label and a transparent overlay on top that takes every mouse action are its
// parts. It raises MouseEnter when the pointer comes over it and Click when it is clicked.
// With the big-icon flag (Value not 0) the icon covers the whole tile and the caption is
// centred on it; otherwise a small icon stands at the left and the caption beside it.
class Tile : public Control {
    Q_OBJECT
  public:
    struct Events {
        std::function<void()> MouseEnter;
    };

    // Twips of the small icon and its place.
    static constexpr float kSmallIconWidth = 1575;
    static constexpr float kSmallIconHeight = 1335;
    static constexpr float kSmallIconLeft = 240;
    static constexpr float kCaptionGap = 100;
    static constexpr int32_t kNormalFillStyle = 57;
    static constexpr int32_t kHoverFillStyle = 58;
    static constexpr int32_t kLastFillStyle = 60;

    explicit Tile(QWidget* parent = nullptr);
    ~Tile() override;

    Events& tileEvents() { return m_tileEvents; }

    // Lays the tile out and repaints it.
    void ref();
    bool LoadImage_FromFile(const QString& fileName, int32_t* iconWidth = nullptr,
                            int32_t* iconHeight = nullptr, int32_t* iconDepth = nullptr);
    bool LoadImage_FromStdPicture(const Picture& picture);

    // The big-icon flag: 0, 1 or 2 (others are refused). A change lays the tile out again.
    int16_t Value() const { return m_bigIcon; }
    bool setValue(int16_t value);
    // The tooltip text; a text that is not empty becomes the overlay's tooltip.
    const QString& tot() const { return m_tooltipText; }
    void settot(const QString& text);

    // The background's settings.
    int32_t BackColor() const;
    void setBackColor(int32_t colour);
    int32_t FillStyle() const;
    bool setFillStyle(int32_t style);
    int32_t FillColor() const;
    void setFillColor(int32_t colour);
    int32_t BorderColor() const;
    void setBorderColor(int32_t colour);
    int32_t BorderTransparency() const;
    bool setBorderTransparency(int32_t percent);
    int32_t BackTransparency() const;
    bool setBackTransparency(int32_t percent);
    // The caption's settings (its font is the tile's font).
    QString Caption() const;
    void setCaption(const QString& caption);
    int32_t ForeColor() const;
    void setForeColor(int32_t colour);

    // The settings kept only to be saved.
    TileProperties& kept() { return m_kept; }
    const TileProperties& kept() const { return m_kept; }

    // A new tile without stored settings.
    void initProperties();
    // False when a key's value was refused; the keys after it are then not applied.
    bool readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    const PropertyTable& propertyTable() const override;

    // The parts, for tests and the page.
    AlphaShape& background() const { return *m_background; }
    AlphaPicture& icon() const { return *m_icon; }
    Label& captionLabel() const { return *m_caption; }
    AlphaPicture& overlay() const { return *m_overlay; }
    bool hovering() const { return m_hovering; }

    // The overlay's reports, public so that tests drive them.
    void onOverlayEnter();
    void onOverlayExit();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void fontChanged() override;

  private:
    void layout();
    bool applyKey(const TileProperties::Key& key, const QVariant& value);
    QVariant keyValue(const TileProperties::Key& key) const;

    AlphaShape* m_background = nullptr;
    AlphaPicture* m_icon = nullptr;
    Label* m_caption = nullptr;
    AlphaPicture* m_overlay = nullptr;
    Events m_tileEvents;
    TileProperties m_kept;
    int16_t m_bigIcon = 0;
    QString m_tooltipText;
    bool m_hovering = false;
    // The fill style to go back to when the hover ends: the one the tile had before it.
    int32_t m_fillStyleBeforeHover = kNormalFillStyle;
};

} // namespace korvane
