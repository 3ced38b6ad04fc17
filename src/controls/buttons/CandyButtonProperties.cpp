/*
 * Keeps the button's properties and carries them between the fields, a property bag and a table of
 * named properties. A setter here changes its field and then calls redraw, which only marks the
 * face stale, so several changes in a row cost one drawing when the face is next asked for. Until
 * initProperties or readProperties has set m_ready, redraw does nothing and the setters merely
 * store. While m_checked is on, redraw replaces the requested state by Checked, so setters can ask
 * for Normal without testing for it.
 */
#include "controls/buttons/CandyButton.h"

#include "toolkit/ColourKit.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/WindowMessageFilterMessage.h"

namespace korvane {

namespace {

// Default caption for both reading and writing the bag.
const QString kClassName = QStringLiteral("CandyButton");
// Also the default of the down colour, in initProperties as in readProperties.
constexpr int32_t kDefaultUp = 0xE99950;
constexpr int32_t kDefaultHover = 0xFFC090;
constexpr int32_t kDefaultBright = 0xFFEDB0;

// The rows of kSchemes are filled by position, so the order of these fields must match theirs: up,
// hover, down, bright.
struct Scheme {
    int32_t up;
    int32_t hover;
    int32_t down;
    int32_t bright;
};

// The preset colour sets 1 to 6.
constexpr Scheme kSchemes[6] = {
    {0xD06720, 0xE99950, 0xA06710, 0xFFEDB0}, {0xD09060, 0xE06000, 0xA98050, 0xFFFAFA},
    {0x800000, 0xA00000, 0xF00000, 0xFF0000}, {0x000080, 0x0000A0, 0x0000F0, 0x0000FF},
    {0x008000, 0x00A000, 0x00C000, 0x00FF00}, {0x008080, 0x00A0A0, 0x00C0C0, 0x00FFFF},
};

// The sign is kept because it picks the direction: the glow faces blend their border towards white
// from 0 up and towards black below 0, with the magnitude as the percentage. A value of -150
// becomes -100.
int32_t clampBrightness(int32_t value) {
    return value < -100 ? -100 : (value > 100 ? 100 : value);
}

} // namespace

// The percentage is passed by reference and comes back clamped, so the caller's variable may
// change.
int32_t CandyButton::BlendColors(int32_t colour1, int32_t colour2, int& percentage) {
    percentage = ColourKit::clampPercentage(percentage);
    return ColourKit::blend(colour1, colour2, percentage);
}

// The colour is translated before it is split, as the drawing code does, so the parts are those of
// the colour as painted.
void CandyButton::GetRGB(int& red, int& green, int& blue, int32_t colour) {
    const int32_t plain = ColourKit::translate(colour);
    red = ColourKit::red(plain);
    green = ColourKit::green(plain);
    blue = ColourKit::blue(plain);
}

void CandyButton::setButtonEnabled(bool on) {
    m_enabled = on;
    redraw(CandyFaces::Normal);
}

// A scheme from 1 to 6 copies its row into the four colours; scheme 3 takes kSchemes[2], with
// 0x800000 as the up colour. Any other number leaves the colours as they are and is only stored.
void CandyButton::setColorScheme(int32_t scheme) {
    if (scheme >= 1 && scheme <= 6) {
        const Scheme& s = kSchemes[scheme - 1];
        setColorButtonUp(s.up);
        setColorButtonHover(s.hover);
        setColorButtonDown(s.down);
        setColorBright(s.bright);
    }
    // Must come after the colour setters, since each of them puts m_colorScheme back to 0.
    m_colorScheme = scheme;
    redraw(CandyFaces::Normal);
}

void CandyButton::setBorderBrightness(int32_t value) {
    m_borderBrightness = clampBrightness(value);
    redraw(CandyFaces::Normal);
}

// A colour of its own ends the preset colour set.
void CandyButton::setSchemeColour(int32_t& field, int32_t colour) {
    field = colour;
    m_colorScheme = 0;
    redraw(CandyFaces::Normal);
}

void CandyButton::setColorBright(int32_t colour) {
    setSchemeColour(m_colorBright, colour);
}

void CandyButton::setColorButtonDown(int32_t colour) {
    setSchemeColour(m_colorButtonDown, colour);
}

void CandyButton::setColorButtonUp(int32_t colour) {
    setSchemeColour(m_colorButtonUp, colour);
}

void CandyButton::setColorButtonHover(int32_t colour) {
    setSchemeColour(m_colorButtonHover, colour);
}

void CandyButton::setForeColor(int32_t colour) {
    m_foreColor = colour;
    redraw(CandyFaces::Normal);
}

void CandyButton::setButtonPicture(const Picture& picture) {
    m_picture = picture;
    redraw(CandyFaces::Normal);
}

// The flag changes before redraw because redraw reads it: were it still on while unchecking, the
// face would stay Checked. An unchecked button returns to Hover if the mouse is over it.
void CandyButton::setChecked(bool on) {
    m_checked = on;
    if (on) {
        redraw(CandyFaces::Checked);
    } else {
        redraw(m_mouseOver ? CandyFaces::Hover : CandyFaces::Normal);
    }
}

void CandyButton::setStyle(int32_t style) {
    if (style == m_style) return;
    m_style = style;
    // Needs the new style already stored, and must precede the drawing: it works out the corner
    // size, inner outline and window shape for the style, and the face is painted from the first
    // two.
    updateRegions();
    redraw(CandyFaces::Normal);
}

// Values 0 to 3 choose a layout. Others are stored too, and the drawing then starts both picture
// and caption from the top left corner.
void CandyButton::setPictureAlignment(int32_t alignment) {
    if (alignment == m_pictureAlignment) return;
    m_pictureAlignment = alignment;
    redraw(CandyFaces::Normal);
}

void CandyButton::setCaption(const QString& caption) {
    m_caption = caption;
    redraw(CandyFaces::Normal);
}

// With userMode false the face colours and the enabled flag are reset to defaults; otherwise they
// keep their present values. The caption is set in both cases.
void CandyButton::initProperties(const QString& displayName, bool userMode) {
    if (!userMode) {
        m_colorButtonUp = kDefaultUp;
        m_colorButtonDown = kDefaultUp;
        m_enabled = true;
        m_colorButtonHover = kDefaultHover;
        m_colorBright = kDefaultBright;
    }
    m_caption = displayName;
    m_ready = true;
}

// Writes the fields directly instead of through the setters. The colour setters would clear
// m_colorScheme, and the others would ask for a redraw per property.
void CandyButton::readProperties(const PropertyBag& bag, bool userMode) {
    const auto readLong = [&](const char* key, int32_t fallback) {
        return bag.ReadProperty(QString::fromLatin1(key), fallback).toInt();
    };
    const auto readBool = [&](const char* key, bool fallback) {
        return bag.ReadProperty(QString::fromLatin1(key), fallback).toBool();
    };
    m_enabled = readBool("Enabled", true);
    // Read without a fallback: if the entry does not convert to a font, the current one stays.
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
    if (font.canConvert<StdFont>()) setFont(font.value<StdFont>());
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), kClassName).toString();
    m_captionHighLite = readBool("CaptionHighLite", false);
    m_captionHighLiteColor = readLong("CaptionHighLiteColor", 0x00FF00);
    m_iconHighLite = readBool("IconHighLite", false);
    m_iconHighLiteColor = readLong("IconHighLiteColor", 0x00FF00);
    m_foreColor = readLong("ForeColor", 0);
    const QVariant picture = bag.ReadProperty(QStringLiteral("Picture"));
    // Unlike the font, a missing picture replaces the current one with an empty one.
    m_picture = picture.canConvert<Picture>() ? picture.value<Picture>() : Picture();
    m_pictureAlignment = readLong("PictureAlignment", 0);
    m_style = readLong("Style", 0);
    // The fallback is the current value, so a bag without this entry leaves the checked state
    // alone.
    m_checked = readBool("Checked", m_checked);
    m_colorButtonHover = readLong("ColorButtonHover", kDefaultHover);
    m_colorButtonUp = readLong("ColorButtonUp", kDefaultUp);
    m_colorButtonDown = readLong("ColorButtonDown", kDefaultUp);
    m_colorBright = readLong("ColorBright", kDefaultBright);
    // Held within -100 to 100 as the property holds it, so the bag reads back what it wrote.
    m_borderBrightness = clampBrightness(readLong("BorderBrightness", 0));
    m_displayHand = readBool("DisplayHand", false);
    // Restores the number only. The colours come from their own entries above and are not taken
    // from the preset again.
    m_colorScheme = readLong("ColorScheme", 0);
    setMousePointer(m_displayHand ? 99 : 0);
    if (m_displayHand) setCursor(Qt::PointingHandCursor);
    // The test keeps a second read from hooking the same window twice.
    if (userMode && !m_filter.isSubclassed(this)) {
        // Paints rebuild the shape before the window's own handling; moves and the leave
        // message are seen after it, so a host sees MouseMove before MouseEnter.
        m_trackLeaveAvailable = m_filter.subclass(
            this, [this](WindowMessageFilterCall& call) { onFilteredMessage(call); });
        // Messages are registered only once the hook is in place; the flag remembers whether that
        // worked.
        if (m_trackLeaveAvailable) {
            m_filter.addMessage(this, WindowMessageFilterMessage::Paint,
                                WindowMessageFilter::Before);
            m_filter.addMessage(this, WindowMessageFilterMessage::MouseMove,
                                WindowMessageFilter::After);
            m_filter.addMessage(this, WindowMessageFilterMessage::MouseLeave,
                                WindowMessageFilter::After);
        }
    }
    // Set last, so on a first load no face is drawn from half-read properties.
    m_ready = true;
}

// Where a default is given it equals the fallback in readProperties. Change the two together, or a
// value left out as the default would be read back as another one.
void CandyButton::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(Font()));
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, kClassName);
    bag.WriteProperty(QStringLiteral("IconHighLite"), m_iconHighLite, false);
    bag.WriteProperty(QStringLiteral("IconHighLiteColor"), m_iconHighLiteColor, 0x00FF00);
    bag.WriteProperty(QStringLiteral("CaptionHighLite"), m_captionHighLite, false);
    bag.WriteProperty(QStringLiteral("CaptionHighLiteColor"), m_captionHighLiteColor, 0x00FF00);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, 0);
    // An empty picture needs no entry, because readProperties turns a missing one into an empty
    // picture.
    if (m_picture.Type() != Picture::None)
        bag.WriteProperty(QStringLiteral("Picture"), QVariant::fromValue(m_picture));
    bag.WriteProperty(QStringLiteral("PictureAlignment"), m_pictureAlignment, 0);
    bag.WriteProperty(QStringLiteral("Style"), m_style, 0);
    // From here on the values are written without a default.
    bag.WriteProperty(QStringLiteral("Checked"), m_checked);
    bag.WriteProperty(QStringLiteral("ColorButtonHover"), m_colorButtonHover);
    bag.WriteProperty(QStringLiteral("ColorButtonUp"), m_colorButtonUp);
    bag.WriteProperty(QStringLiteral("ColorButtonDown"), m_colorButtonDown);
    bag.WriteProperty(QStringLiteral("BorderBrightness"), m_borderBrightness);
    bag.WriteProperty(QStringLiteral("ColorBright"), m_colorBright);
    bag.WriteProperty(QStringLiteral("DisplayHand"), m_displayHand);
    bag.WriteProperty(QStringLiteral("ColorScheme"), m_colorScheme);
}

const PropertyTable& CandyButton::propertyTable() const {
    // Built on the first call and shared by all buttons afterwards; the entries hold member
    // pointers, not values of one button.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        using C = CandyButton;
        // Access by name goes through the same setters as direct calls, so the order of
        // assignments matters: a colour set after ColorScheme puts the scheme back to 0, while a
        // preset set after a colour overwrites it.
        t.add<C>("Caption", &C::Caption, &C::setCaption)
            .add<C>("Style", &C::Style, &C::setStyle)
            .add<C>("ColorBright", &C::ColorBright, &C::setColorBright)
            .add<C>("ColorButtonUp", &C::ColorButtonUp, &C::setColorButtonUp)
            .add<C>("ColorButtonHover", &C::ColorButtonHover, &C::setColorButtonHover)
            .add<C>("ColorButtonDown", &C::ColorButtonDown, &C::setColorButtonDown)
            .add<C>("ForeColor", &C::ForeColor, &C::setForeColor)
            .add<C>("Enabled", &C::ButtonEnabled, &C::setButtonEnabled)
            .add<C>("ColorScheme", &C::ColorScheme, &C::setColorScheme)
            .add<C>("BorderBrightness", &C::BorderBrightness, &C::setBorderBrightness)
            .add<C>("IconHighLite", &C::IconHighLite, &C::setIconHighLite)
            .add<C>("IconHighLiteColor", &C::IconHighLiteColor, &C::setIconHighLiteColor)
            .add<C>("CaptionHighLite", &C::CaptionHighLite, &C::setCaptionHighLite)
            .add<C>("CaptionHighLiteColor", &C::CaptionHighLiteColor, &C::setCaptionHighLiteColor)
            .add<C>("Picture", &C::ButtonPicture, &C::setButtonPicture)
            .add<C>("PictureAlignment", &C::PictureAlignment, &C::setPictureAlignment)
            .add<C>("Checked", &C::Checked, &C::setChecked)
            .add<C>("DisplayHand", &C::DisplayHand, &C::setDisplayHand);
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
