/*
 * Stores the control's settings in a property bag, restores them, and publishes the properties by
 * name. Most small settings share one packed word, and the transparencies, texture mode and
 * disabled mark share a second. The packing and unpacking methods therefore have to agree on every
 * bit position. Reading assigns the fields directly, limits out-of-range values, and builds path,
 * brush and pen once at the end. The property table goes through the public setters instead, so a
 * change made there takes effect in the usual way.
 */
#include "controls/pictures/AlphaShape.h"

#include "toolkit/PropertyBag.h"
#include "toolkit/VariantConversion.h"

#include <QVariantMap>

namespace korvane {

namespace {

// In the layout below this is border style 1 (16) plus border width 1 (65536) with the other
// fields 0, the same state as the member initialisers.
constexpr uint32_t kDefaultSettings = 65552;
constexpr int32_t kDefaultBackColor = int32_t(0x80000005);
constexpr int32_t kDefaultLineColor = int32_t(0x80000008);
// The top bit of the transparency word, which transColorsWord leaves free because its fields end
// at bit 18.
constexpr uint32_t kDisabledMark = 0x80000000u;

// Extracts count bits starting at shift: bits(65552, 16, 4) is 1. The count must stay below 32, or
// the shift that makes the mask is undefined.
uint32_t bits(uint32_t word, int shift, int count) {
    return (word >> shift) & ((1u << count) - 1);
}

} // namespace

// The fields are joined without masks and rely on the setters' limits: fill styles up to 60 fit
// six bits, widths up to 15 fit four, sides up to 360 fit nine. Raising a limit beyond its field
// would spill into the neighbour. Alignment is stored inverted, so 0 means centred. An ellipse
// with fill style 1 and defaults otherwise gives 1 + 16 + 256 + 65536 = 65809.
uint32_t AlphaShape::settingsWord() const {
    return uint32_t(m_kind) | uint32_t(m_backStyle) << 3 | uint32_t(m_borderStyle) << 4 |
           uint32_t(m_hitTest) << 7 | uint32_t(m_fillStyle) << 8 |
           uint32_t(m_wantMouseEvents) << 14 | uint32_t(m_autoSize) << 15 |
           uint32_t(m_borderWidth) << 16 | uint32_t(m_polygonSides) << 20 |
           uint32_t(m_stretch) << 29 | uint32_t(m_sizeFixed) << 30 | uint32_t(!m_alignCenter) << 31;
}

// Each percentage has a byte of its own and the texture mode follows from bit 16: 50, 20 and mode
// 5 give 50 + 5120 + 327680 = 332850.
uint32_t AlphaShape::transColorsWord() const {
    return uint32_t(m_backTransparency) | uint32_t(m_borderTransparency) << 8 |
           uint32_t(m_textureMode) << 16;
}

// Writes the members directly, since the setters would rebuild after each field. The caller has to
// build path, brush and pen afterwards.
void AlphaShape::applySettingsWord(uint32_t word) {
    // Stored words are outside input: a field beyond its range takes its default.
    const uint32_t kind = bits(word, 0, 3);
    m_kind = kind > Text ? Rectangle : int32_t(kind); // a custom path is never stored
    m_custom = QPainterPath();
    m_hasCustom = false;
    m_backStyle = int32_t(bits(word, 3, 1));
    const uint32_t border = bits(word, 4, 3);
    // Three bits can hold 6 and 7, which are no border styles, so they become 1. In the same way
    // fill styles 61 to 63 and side counts 361 to 511 become 0.
    m_borderStyle = border > 5 ? 1 : int32_t(border);
    m_hitTest = int32_t(bits(word, 7, 1));
    const uint32_t fill = bits(word, 8, 6);
    m_fillStyle = fill > 60 ? 0 : int32_t(fill);
    m_wantMouseEvents = bits(word, 14, 1);
    m_autoSize = bits(word, 15, 1);
    // Needs no check: four bits end at 15, the largest width the setter accepts.
    m_borderWidth = int32_t(bits(word, 16, 4));
    const uint32_t sides = bits(word, 20, 9);
    m_polygonSides = sides > 360 ? 0 : int32_t(sides);
    m_stretch = bits(word, 29, 1);
    m_sizeFixed = bits(word, 30, 1);
    m_alignCenter = !bits(word, 31, 1);
}

void AlphaShape::writeProperties(PropertyBag& bag) const {
    const uint32_t trans = transColorsWord() | (isEnabled() ? 0 : kDisabledMark);
    // Written as a 64-bit number because bit 31 may be set, which would turn negative in a signed
    // 32-bit value.
    bag.WriteProperty("Settings", qint64(settingsWord()), qint64(kDefaultSettings));
    bag.WriteProperty("BdrColor", m_borderColor, kDefaultLineColor);
    bag.WriteProperty("FillColor", m_fillColor, kDefaultLineColor);
    bag.WriteProperty("BkColor", m_backColor, kDefaultBackColor);
    bag.WriteProperty("TransColors", qint64(trans), qint64(0));
    bag.WriteProperty("Angle", m_polygonAngle, 0.0f);
    bag.WriteProperty("MousePtr", int(MousePointer()), 0);
    if (!m_texture.image().isNull()) bag.WriteProperty("Image", QVariant::fromValue(m_texture));
    if (!m_text.isEmpty()) {
        QByteArray bytes;
        // Stores each UTF-16 unit low byte first, whatever the platform's byte order: U+0041
        // becomes the bytes 41 00.
        for (QChar c : m_text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        bag.WriteProperty("Text", bytes);
    }
    if (m_sizeFixed) {
        bag.WriteProperty("fCx", float(m_fixedSize.width()), 0.0f);
        bag.WriteProperty("fCy", float(m_fixedSize.height()), 0.0f);
    }
    // Must name the same font the constructor sets. It is left out of the bag, and reading a bag
    // without a font keeps the constructor's.
    const bool defaultFont = FontName() == QLatin1String("Times New Roman") && FontBold() &&
                             !FontItalic() && !FontUnderline() && !FontStrikethru() &&
                             FontSize() == 48;
    if (!defaultFont) {
        bag.WriteProperty("Font", QVariantMap{{"Name", FontName()},
                                              {"Size", FontSize()},
                                              {"Bold", FontBold()},
                                              {"Italic", FontItalic()},
                                              {"Underline", FontUnderline()},
                                              {"Strikethru", FontStrikethru()}});
    }
}

// The settings word comes first because it decides whether a fixed size is read. Font, text and
// picture must be in place before the build at the end uses them.
void AlphaShape::readProperties(const PropertyBag& bag) {
    const auto word = [&bag](const char* key, qint64 fallback) {
        // Cutting a 64-bit value to 32 bits makes signed and unsigned forms equal: -2147483643 and
        // 2147483653 both give 0x80000005. Colours are written signed, while the fallbacks here
        // are unsigned.
        return uint32_t(bag.ReadProperty(key, fallback).toLongLong());
    };
    applySettingsWord(word("Settings", kDefaultSettings));
    m_polygonAngle = vconv::toSingle(bag.ReadProperty("Angle", 0.0f)).value_or(0);
    if (!std::isfinite(m_polygonAngle)) m_polygonAngle = 0;
    const uint32_t trans = word("TransColors", 0);
    // Seven bits reach 127, so larger percentages are cut to 100. That keeps the opacity computed
    // from them from going negative.
    m_backTransparency = std::min<int32_t>(int32_t(bits(trans, 0, 7)), 100);
    m_borderTransparency = std::min<int32_t>(int32_t(bits(trans, 8, 7)), 100);
    const uint32_t mode = bits(trans, 16, 3);
    m_textureMode = mode > 5 ? 0 : int32_t(mode);
    m_backColor = int32_t(word("BkColor", uint32_t(kDefaultBackColor)));
    m_borderColor = int32_t(word("BdrColor", uint32_t(kDefaultLineColor)));
    m_fillColor = int32_t(word("FillColor", uint32_t(kDefaultLineColor)));
    setMousePointer(int16_t(word("MousePtr", 0)));
    m_texture = bag.ReadProperty("Image").value<Picture>();
    const QVariantMap font = bag.ReadProperty("Font").toMap();
    if (!font.isEmpty()) {
        setFontName(font.value("Name").toString());
        setFontSize(font.value("Size").toFloat());
        setFontBold(font.value("Bold").toBool());
        setFontItalic(font.value("Italic").toBool());
        setFontUnderline(font.value("Underline").toBool());
        setFontStrikethru(font.value("Strikethru").toBool());
    }
    QByteArray text = bag.ReadProperty("Text").toByteArray();
    // An odd byte count gets a zero high byte, so the last character is kept: 41 00 42 reads as
    // AB.
    if (text.size() % 2) text.append('\0');
    m_text.clear();
    // The uint8_t casts matter where char is signed: a low byte such as E9 would otherwise extend
    // its sign into the high byte.
    for (int i = 0; i + 1 < text.size(); i += 2)
        m_text.append(QChar(char16_t(uint8_t(text[i]) | uint8_t(text[i + 1]) << 8)));
    if (m_sizeFixed) {
        m_fixedSize = QSizeF(vconv::toSingle(bag.ReadProperty("fCx", 0.0f)).value_or(0),
                             vconv::toSingle(bag.ReadProperty("fCy", 0.0f)).value_or(0));
    }
    if (trans & kDisabledMark) setEnabled(false);
    // The path has to exist before brush and pen. For fill styles from 55 up this build also
    // creates the brush, so the next line covers only the lower ones.
    buildShapePath(false);
    if (m_fillStyle < 55) createFillBrush(false);
    createBorderPen(false);
    update();
}

// Builds the table on the first call and shares it among all instances, since it holds member
// pointers and no object. It extends the table common to all controls.
const PropertyTable& AlphaShape::propertyTable() const {
    static const PropertyTable table = [] {
        using S = AlphaShape;
        PropertyTable t(&Control::commonTable());
        t.add<S>("Shape", &S::Shape, &S::setShape)
            .add<S>("ShapeText", &S::ShapeText, &S::setShapeText)
            .add<S>("FillStyle", &S::FillStyle, &S::setFillStyle)
            .add<S>("FillColor", &S::FillColor, &S::setFillColor)
            .add<S>("BackColor", &S::BackColor, &S::setBackColor)
            .add<S>("BackStyle", &S::BackStyle, &S::setBackStyle)
            .add<S>("BackTransparency", &S::BackTransparency, &S::setBackTransparency)
            .add<S>("BorderColor", &S::BorderColor, &S::setBorderColor)
            .add<S>("BorderStyle", &S::BorderStyle, &S::setBorderStyle)
            .add<S>("BorderWidth", &S::BorderWidth, &S::setBorderWidth)
            .add<S>("BorderTransparency", &S::BorderTransparency, &S::setBorderTransparency)
            .add<S>("PolygonSides", &S::PolygonSides, &S::setPolygonSides)
            .add<S>("PolygonAngle", &S::PolygonAngle, &S::setPolygonAngle)
            .add<S>("HitTest", &S::HitTest, &S::setHitTest)
            .add<S>("Stretch", &S::Stretch, &S::setStretch)
            .add<S>("AlignCenter", &S::AlignCenter, &S::setAlignCenter)
            .add<S>("AutoSize", &S::AutoSize, &S::setAutoSize)
            .add<S>("SizeFixed", &S::SizeFixed, &S::setSizeFixed)
            .add<S>("WantMouseEvents", &S::WantMouseEvents, &S::setWantMouseEvents)
            .add<S>("TextureMode", &S::TextureMode, &S::setTextureMode)
            .add<S>("Texture", &S::Texture, &S::setTexture)
            .add<S>("SetRedraw", &S::SetRedraw, &S::setSetRedraw, false);
        Control::addFontProperties(t);
        t.addMethod<S>("Refresh", [](S& s, const QVariantList&) -> std::optional<QVariant> {
            s.Refresh();
            // The method has no result, so it returns an empty QVariant inside a filled optional,
            // which differs from an empty optional.
            return QVariant();
        });
        return t;
    }();
    return table;
}

} // namespace korvane
