#include "controls/buttons/Tile.h"

#include "controls/pictures/AlphaPicture.h"
#include "controls/pictures/AlphaShape.h"
#include "toolkit/Label.h"
#include "toolkit/PropertyBag.h"

namespace korvane {

Tile::Tile(QWidget* parent) : Control(parent) {
    // Created bottom to top: background, icon, caption, and the overlay that takes the mouse.
    m_background = new AlphaShape(this);
    {
        // The background's shape and the rest of its look, as the tile's design gives it.
        PropertyBag design;
        design.WriteProperty(QStringLiteral("Settings"), qint64(0x20007918));
        design.WriteProperty(QStringLiteral("TransColors"), qint64(1));
        m_background->readProperties(design);
    }
    m_background->setFillStyle(kNormalFillStyle);
    m_background->setFillColor(0x0000FF);
    m_background->setBackColor(0xFFC0FF);
    m_background->setBorderColor(0xE47A23);
    // The icon and the overlay show no text of their own: the tile's only text is its caption.
    m_icon = new AlphaPicture(this);
    m_icon->setCaption(QString());
    // The icon keeps the box the layout gives it and is centred in it: a picture that sized its
    // control to itself would sit at the box's left edge.
    m_icon->setAutoSize(false);
    m_caption = new Label(this);
    m_caption->setCaption(QStringLiteral("Label1"));
    m_caption->setForeColor(0xFFFFFF);
    m_caption->setBackStyle(0);
    m_caption->setAutoSize(true);
    StdFont font = Font();
    font.setName(QStringLiteral("Tahoma"));
    font.setSize(12);
    font.setBold(true);
    font.setCharset(178);
    setFont(font);
    m_overlay = new AlphaPicture(this);
    m_overlay->setCaption(QString());
    m_overlay->setCursor(Qt::PointingHandCursor);
    m_overlay->pictureEvents().MouseEnter = [this] { onOverlayEnter(); };
    m_overlay->pictureEvents().MouseExit = [this] { onOverlayExit(); };
    m_overlay->events().Click = [this] { raiseClick(); };
    for (QWidget* part : std::initializer_list<QWidget*>{m_background, m_icon, m_caption})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_background->show();
    m_icon->show();
    m_caption->show();
    m_overlay->show();
}

Tile::~Tile() {
    // The parts go with the tile; the overlay must not report to a tile half gone.
    m_overlay->pictureEvents() = AlphaPicture::Events();
    m_overlay->events() = ControlEvents();
}

void Tile::fontChanged() {
    // The caption resizes to its text and keeps its place until the next layout.
    m_caption->setFont(Font());
}

void Tile::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    layout();
}

void Tile::layout() {
    const float w = Width();
    const float h = Height();
    m_background->setWidth(w);
    m_background->setHeight(h);
    m_background->setTop(0);
    m_background->setLeft(0);
    m_caption->setTop(m_background->Height() / 2 - m_caption->Height() / 2);
    m_overlay->setWidth(w);
    m_overlay->setHeight(h);
    m_overlay->setTop(0);
    m_overlay->setLeft(0);
    if (m_bigIcon != 0) {
        m_icon->setTop(0);
        m_icon->setLeft(0);
        m_icon->setWidth(w);
        m_icon->setHeight(h);
        m_icon->setScaleMethod(1);
        m_caption->setLeft(m_background->Width() / 2 - m_caption->Width() / 2);
    } else {
        m_icon->setScaleMethod(0);
        m_icon->setWidth(kSmallIconWidth);
        m_icon->setHeight(kSmallIconHeight);
        m_icon->setLeft(kSmallIconLeft);
        m_icon->setTop(m_background->Height() / 2 - m_icon->Height() / 2);
        m_caption->setLeft(m_icon->Left() + m_icon->Width() + kCaptionGap);
    }
    m_icon->setOpacity(90);
}

void Tile::ref() {
    layout();
    update();
    m_background->update();
    m_icon->update();
    m_caption->update();
}

bool Tile::LoadImage_FromFile(const QString& fileName, int32_t* iconWidth, int32_t* iconHeight,
                              int32_t* iconDepth) {
    int32_t w = iconWidth ? *iconWidth : 0;
    int32_t h = iconHeight ? *iconHeight : 0;
    int32_t d = iconDepth ? *iconDepth : 0;
    const bool loaded = m_icon->LoadImage_FromFile(fileName, &w, &h, &d);
    if (iconWidth) *iconWidth = w;
    if (iconHeight) *iconHeight = h;
    if (iconDepth) *iconDepth = d;
    return loaded;
}

bool Tile::LoadImage_FromStdPicture(const Picture& picture) {
    return m_icon->LoadImage_FromStdPicture(picture);
}

bool Tile::setValue(int16_t value) {
    if (value < 0 || value > 2) return false;
    if (value == m_bigIcon) return true;
    m_bigIcon = value;
    ref();
    return true;
}

void Tile::settot(const QString& text) {
    m_tooltipText = text;
    // An empty text leaves the tooltip the overlay shows.
    if (!text.isEmpty()) m_overlay->setToolTipText(text);
}

void Tile::onOverlayEnter() {
    int32_t x = 2, y = 2, sx = 0, sy = 0;
    m_icon->OffsetImage(true, x, y, sx, sy);
    m_icon->setIntensityOffset(5);
    if (!m_hovering) m_fillStyleBeforeHover = m_background->FillStyle();
    m_hovering = true;
    m_background->setFillStyle(kHoverFillStyle);
    if (m_tileEvents.MouseEnter) m_tileEvents.MouseEnter();
}

void Tile::onOverlayExit() {
    int32_t x = 0, y = 0, sx = 0, sy = 0;
    m_icon->OffsetImage(true, x, y, sx, sy);
    m_icon->setIntensityOffset(0);
    // The fill style goes back to what the tile had before the hover, which its page may have
    // chosen, rather than to a fixed one.
    if (m_hovering) m_background->setFillStyle(m_fillStyleBeforeHover);
    m_hovering = false;
}

// ---- the background's and the caption's settings ----

int32_t Tile::BackColor() const {
    return m_background->BackColor();
}
void Tile::setBackColor(int32_t colour) {
    m_background->setBackColor(colour);
}
int32_t Tile::FillStyle() const {
    // During a hover the background shows the hover style; the tile's own stays the one before.
    return m_hovering ? m_fillStyleBeforeHover : m_background->FillStyle();
}
bool Tile::setFillStyle(int32_t style) {
    // A style the background does not have is ignored without failing the setting.
    if (style < 0 || style > kLastFillStyle) return true;
    if (m_hovering)
        m_fillStyleBeforeHover = style;
    else
        m_background->setFillStyle(style);
    return true;
}
int32_t Tile::FillColor() const {
    return m_background->FillColor();
}
void Tile::setFillColor(int32_t colour) {
    m_background->setFillColor(colour);
}
int32_t Tile::BorderColor() const {
    return m_background->BorderColor();
}
void Tile::setBorderColor(int32_t colour) {
    m_background->setBorderColor(colour);
}
int32_t Tile::BorderTransparency() const {
    return m_background->BorderTransparency();
}
bool Tile::setBorderTransparency(int32_t percent) {
    m_background->setBorderTransparency(percent);
    return true;
}
int32_t Tile::BackTransparency() const {
    return m_background->BackTransparency();
}
bool Tile::setBackTransparency(int32_t percent) {
    m_background->setBackTransparency(percent);
    return true;
}
QString Tile::Caption() const {
    return m_caption->Caption();
}
void Tile::setCaption(const QString& caption) {
    m_caption->setCaption(caption);
}
int32_t Tile::ForeColor() const {
    return m_caption->ForeColor();
}
void Tile::setForeColor(int32_t colour) {
    m_caption->setForeColor(colour);
}

} // namespace korvane
