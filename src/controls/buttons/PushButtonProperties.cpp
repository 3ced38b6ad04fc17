/*
 * Stores the push button's properties, gives each style its default colours, saves and loads the
 * values through a property bag, and lists them by name in a table. A typical setter stores its
 * value and then asks for a redraw, while choosing a style also replaces the colours and the focus
 * flag. Loading therefore writes the members directly, so that saved colours survive, and
 * refreshes once at the end. Whenever the caption changes, the access key has to be derived again,
 * since the keyboard shortcut is built from it.
 */
#include "controls/buttons/PushButton.h"

#include "toolkit/ColourKit.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include <QKeySequence>
#include <QShortcut>

namespace korvane {

namespace {

int32_t buttonFace() {
    return ColourKit::translate(ColourKit::kButtonFace);
}
int32_t buttonText() {
    return ColourKit::translate(int32_t(0x80000012));
}

// Rows are found by style number, so their order matters. The -1 marks are resolved when a style
// is applied; the explicit colours are not negative, so a sign test tells them apart.
struct StyleDefaults {
    int32_t back; // -1: the button face
    int32_t fore; // -1: the button text
    bool focusRect;
};

// BackColor, ForeColor and ShowFocusRect that each style brings when it is chosen.
constexpr StyleDefaults kStyleDefaults[12] = {
    {-1, -1, true},
    {-1, -1, true},
    {0xE7EBEC, -1, false},
    {0xE3E3E3, -1, false},
    {-1, -1, false},
    {0xAA6D00, 0xFFFFFF, false},
    {0xECF1F1, -1, false},
    {-1, -1, false},
    {0xFFD1AD, 0x8B4215, false},
    {0xE1D6D5, -1, true},
    {0xFFD1AD, 0x8B4215, false},
    {-1, -1, false},
};

} // namespace

void PushButton::applyStyleDefaults() {
    // The check also protects the array index. An unknown style keeps the current back colour and
    // resets only the caption colour and the focus flag.
    if (m_buttonStyle < 0 || m_buttonStyle > 11) {
        m_foreColor = buttonText();
        m_showFocusRect = false;
        return;
    }
    const StyleDefaults& d = kStyleDefaults[m_buttonStyle];
    m_backColor = d.back < 0 ? buttonFace() : d.back;
    m_foreColor = d.fore < 0 ? buttonText() : d.fore;
    m_showFocusRect = d.focusRect;
}

void PushButton::setBackColor(int32_t colour) {
    m_backColor = colour;
    redraw();
}

// The defaults come first so that the redraw already uses them. Colours set earlier are lost here,
// so a caller who wants its own must set them after the style.
void PushButton::setButtonStyle(int32_t style) {
    m_buttonStyle = style;
    applyStyleDefaults();
    setRegion();
    redraw();
}

void PushButton::setCaption(const QString& caption) {
    m_caption = caption;
    updateAccessKey();
    redraw();
}

void PushButton::setCaptionAlign(int32_t align) {
    m_captionAlign = align;
    redraw();
}

void PushButton::setCheckBoxMode(bool on) {
    m_checkBoxMode = on;
    // Leaving check-box mode returns the face to normal but keeps the stored value.
    if (!on) m_buttonState = 0;
    redraw();
}

void PushButton::setValue(bool on) {
    // Outside check-box mode the value is not stored, and setting it either way only returns the
    // face to normal. In check-box mode, switching on leaves the state alone and switching off
    // resets it.
    if (m_checkBoxMode) {
        m_value = on;
        if (!on) m_buttonState = 0;
    } else {
        m_buttonState = 0;
    }
    redraw();
}

void PushButton::setButtonEnabled(bool on) {
    // The button keeps its own flag beside the one passed to setEnabled; this flag is the one that
    // gets saved.
    m_enabled = on;
    setEnabled(on);
    redraw();
}

void PushButton::setButtonFont(const StdFont& font) {
    setFont(font);
}

void PushButton::setForeColor(int32_t colour) {
    m_foreColor = colour;
    resizeHandling();
}

void PushButton::setMaskColor(int32_t colour) {
    m_maskColor = colour;
    redraw();
}

void PushButton::setButtonPicture(const Picture& picture) {
    m_picture = picture;
    // Only a bitmap supplies an image to sample, so other picture types leave the mask colour as
    // it was.
    const QImage image = picture.Type() == Picture::Bitmap ? picture.image() : QImage();
    if (picture.Type() == Picture::None) {
        resizeHandling();
        return;
    }
    // A new bitmap's top-left pixel is its transparent colour.
    if (!image.isNull()) {
        // This replaces a mask colour set earlier. Loading bypasses this setter, so a saved mask
        // colour is kept.
        const QRgb corner = image.pixel(0, 0);
        m_maskColor = ColourKit::rgb(qRed(corner), qGreen(corner), qBlue(corner));
    }
    redraw();
}

void PushButton::setPictureAlign(int32_t align) {
    m_pictureAlign = align;
    // Without a picture the layout ignores this setting for the known caption alignments, so no
    // redraw is needed.
    if (m_picture.Type() != Picture::None) redraw();
}

void PushButton::setShowFocusRect(bool on) {
    m_showFocusRect = on;
}

void PushButton::setUseMaskColor(bool on) {
    m_useMaskColor = on;
    if (m_picture.Type() != Picture::None) redraw();
}

void PushButton::setDisplayAsDefault(bool on) {
    m_displayAsDefault = on;
    // While the button is disabled or the pointer is over it, the flag is only stored and shows
    // with a later redraw.
    if (m_enabled && !m_mouseOver) redraw();
}

void PushButton::updateAccessKey() {
    m_accessKey = PushButtonLayout::accessKey(m_caption);
    // The old shortcut goes first, so the previous key stops working even when the new caption has
    // none. Clearing the pointer before the early return keeps it from referring to a deleted
    // object.
    delete m_shortcut;
    m_shortcut = nullptr;
    if (!m_accessKey) return;
    // The key is stored in lower case, but Qt's letter codes are those of the capitals: 's'
    // becomes 'S', which is Qt::Key_S. The button is the parent, so the shortcut is destroyed with
    // it.
    m_shortcut = new QShortcut(
        QKeySequence(Qt::ALT |
                     QKeyCombination::fromCombined(m_accessKey->toUpper().unicode()).key()),
        this);
    // The handler reads the key when it fires. The shortcut exists only while a key is set, so the
    // optional holds a value then.
    connect(m_shortcut, &QShortcut::activated, this,
            [this] { accessKeyPressed(m_accessKey->toUpper().unicode()); });
}

void PushButton::initProperties(const QString& displayName) {
    m_showFocusRect = true;
    m_enabled = true;
    m_buttonStyle = 0;
    m_caption = displayName;
    // Changing a copy of the current font keeps its other attributes.
    StdFont font = Font();
    font.setName(QStringLiteral("Tahoma"));
    setFont(font);
    m_pictureAlign = 1;
    m_captionAlign = 1;
    m_useMaskColor = true;
    m_maskColor = 0xE0E0E0;
    // Needs the style set above, and settles both colours and the focus flag, replacing the value
    // assigned at the start.
    applyStyleDefaults();
    updateAccessKey();
    redraw();
}

void PushButton::readProperties(const PropertyBag& bag, bool userMode) {
    const auto readLong = [&](const char* key, int32_t fallback) {
        return bag.ReadProperty(QString::fromLatin1(key), fallback).toInt();
    };
    const auto readBool = [&](const char* key, bool fallback) {
        return bag.ReadProperty(QString::fromLatin1(key), fallback).toBool();
    };
    // The fallback is 1, the same default that writeProperties passes, although a new button
    // starts with style 0. The member is set directly because the setter would bring in the
    // style's colours.
    m_buttonStyle = readLong("ButtonStyle", 1);
    m_showFocusRect = readBool("ShowFocusRect", false);
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
    // A bag without a font leaves the current one in place, whereas a missing picture below resets
    // the picture to an empty one.
    if (font.canConvert<StdFont>()) setFont(font.value<StdFont>());
    m_backColor = readLong("BackColor", buttonFace());
    m_enabled = readBool("Enabled", true);
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("jcbutton")).toString();
    m_value = readBool("Value", false);
    const QVariant pointer = bag.ReadProperty(QStringLiteral("MousePointer"), 0);
    setMousePointer(int16_t(pointer.toInt()));
    const QVariant icon = bag.ReadProperty(QStringLiteral("MouseIcon"));
    if (icon.canConvert<Picture>()) setMouseIcon(icon.value<Picture>());
    const QVariant picture = bag.ReadProperty(QStringLiteral("Picture"));
    m_picture = picture.canConvert<Picture>() ? picture.value<Picture>() : Picture();
    m_maskColor = readLong("MaskColor", 0xE0E0E0);
    // The capitals in this key match those in writeProperties and must change in both places or
    // neither, or saved values may not be found.
    m_useMaskColor = readBool("UseMaskCOlor", false);
    m_checkBoxMode = readBool("CheckBoxMode", false);
    m_pictureAlign = readLong("PictureAlign", 1);
    m_captionAlign = readLong("CaptionAlign", 1);
    m_foreColor = readLong("ForeColor", buttonText());
    // These calls follow the reads because they depend on them: the enabled flag, the caption for
    // the shortcut, and the remaining values for the refresh.
    setEnabled(m_enabled);
    updateAccessKey();
    resizeHandling();
    m_userMode = userMode;
    // Messages are hooked only in user mode, and the check keeps a second load from hooking the
    // same button twice.
    if (userMode && !m_filter.isSubclassed(this)) {
        // The pointer's arrival is learnt from mouse moves after the button's own handling, and
        // its leaving from the leave message.
        m_trackingAvailable = m_filter.subclass(
            this, [this](WindowMessageFilterCall& call) { onFilteredMessage(call); });
        // Messages are registered only when the hook succeeded; otherwise the flag stays false to
        // record that tracking is not available.
        if (m_trackingAvailable) {
            m_filter.addMessage(this, WindowMessageFilterMessage::MouseMove,
                                WindowMessageFilter::After);
            m_filter.addMessage(this, WindowMessageFilterMessage::MouseLeave,
                                WindowMessageFilter::After);
        }
    }
}

// The last argument of a write is the property's default. The font is passed without one, and
// pictures are written only when present, which loading treats as no picture.
void PushButton::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("ButtonStyle"), m_buttonStyle, 1);
    bag.WriteProperty(QStringLiteral("ShowFocusRect"), m_showFocusRect, false);
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(Font()));
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, buttonFace());
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, QStringLiteral("jcbutton1"));
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, buttonText());
    bag.WriteProperty(QStringLiteral("CheckBoxMode"), m_checkBoxMode, false);
    bag.WriteProperty(QStringLiteral("Value"), m_value, false);
    bag.WriteProperty(QStringLiteral("MousePointer"), int(MousePointer()), 0);
    if (MouseIcon().Type() != Picture::None)
        bag.WriteProperty(QStringLiteral("MouseIcon"), QVariant::fromValue(MouseIcon()));
    if (m_picture.Type() != Picture::None)
        bag.WriteProperty(QStringLiteral("Picture"), QVariant::fromValue(m_picture));
    bag.WriteProperty(QStringLiteral("PictureAlign"), m_pictureAlign, 1);
    bag.WriteProperty(QStringLiteral("UseMaskCOlor"), m_useMaskColor, false);
    bag.WriteProperty(QStringLiteral("MaskColor"), m_maskColor, 0xE0E0E0);
    bag.WriteProperty(QStringLiteral("CaptionAlign"), m_captionAlign, 1);
}

const PropertyTable& PushButton::propertyTable() const {
    // Built on the first call and then shared by all push buttons. It holds pointers to member
    // functions rather than to an object, so one table serves every instance.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        // The style first: choosing it brings its colours, which later settings may replace.
        t.add<PushButton>("ButtonStyle", &PushButton::ButtonStyle, &PushButton::setButtonStyle)
            .add<PushButton>("BackColor", &PushButton::BackColor, &PushButton::setBackColor)
            .add<PushButton>("ForeColor", &PushButton::ForeColor, &PushButton::setForeColor)
            .add<PushButton>("Caption", &PushButton::Caption, &PushButton::setCaption)
            .add<PushButton>("CaptionAlign", &PushButton::CaptionAlign,
                             &PushButton::setCaptionAlign)
            .add<PushButton>("CheckBoxMode", &PushButton::CheckBoxMode,
                             &PushButton::setCheckBoxMode)
            .add<PushButton>("Value", &PushButton::Value, &PushButton::setValue)
            .add<PushButton>("Enabled", &PushButton::ButtonEnabled, &PushButton::setButtonEnabled)
            .add<PushButton>("MaskColor", &PushButton::MaskColor, &PushButton::setMaskColor)
            .add<PushButton>("Picture", &PushButton::ButtonPicture, &PushButton::setButtonPicture)
            .add<PushButton>("PictureAlign", &PushButton::PictureAlign,
                             &PushButton::setPictureAlign)
            .add<PushButton>("ShowFocusRect", &PushButton::ShowFocusRect,
                             &PushButton::setShowFocusRect)
            .add<PushButton>("UseMaskColor", &PushButton::UseMaskColor,
                             &PushButton::setUseMaskColor);
        // The font entries are added to this same table, after the button's own properties.
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
