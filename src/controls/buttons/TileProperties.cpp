/*
 * Keeps a table that describes the settings a tile can save, and a value map for those that have
 * no live effect. Each table entry pairs a name with a kind, its defaults and what it feeds.
 * Entries marked Stored have a slot in the map, while those that feed the background, caption,
 * big-icon flag or tooltip are only described here and get no slot. A write looks the name up in
 * the table, converts the value to the entry's kind and only then stores it. The table is built
 * once and shared by all instances; the map belongs to each instance.
 */
#include "controls/buttons/TileProperties.h"

#include "graphics/Picture.h"
#include "toolkit/VariantConversion.h"

namespace korvane {

namespace {

using Kind = TileProperties::Kind;
using Feeds = TileProperties::Feeds;

// Builds an entry whose two defaults are both the zero of its kind, with reading switched on. The
// zero carries the kind's exact type, so Integer holds an int16_t and Long an int32_t.
TileProperties::Key key(const char* name, Kind kind, Feeds feeds = Feeds::Stored) {
    QVariant zero;
    switch (kind) {
    case Kind::Boolean:
        zero = false;
        break;
    case Kind::Integer:
        zero = QVariant::fromValue<int16_t>(0);
        break;
    case Kind::Long:
        zero = int32_t(0);
        break;
    case Kind::Single:
        zero = 0.0f;
        break;
    case Kind::Text:
        zero = QString();
        break;
    // Picture, Object and Font have no natural zero, so their defaults stay an invalid QVariant.
    default:
        break;
    }
    return {QString::fromLatin1(name), kind, zero, zero, true, feeds};
}

// Takes the entry by value and sets both defaults alike; an entry that needs them to differ is
// adjusted at the end of makeKeys.
TileProperties::Key withDefault(TileProperties::Key k, const QVariant& value) {
    k.readDefault = value;
    k.writeDefault = value;
    return k;
}

// Colours above 0x7FFFFFFF become negative in an int32_t: 0x80000008 is held as -2147483640.
// Compare such defaults as signed values.
std::vector<TileProperties::Key> makeKeys() {
    std::vector<TileProperties::Key> k = {
        withDefault(key("BackColor", Kind::Long, Feeds::Background), int32_t(0x00FFFFFF)),
        key("Enabled", Kind::Boolean),
        key("BackStyle", Kind::Integer),
        key("BorderStyle", Kind::Integer),
        key("WantMouseEvents", Kind::Boolean),
        key("TextureMode", Kind::Long),
        key("Texture", Kind::Object),
        key("StretchQuality", Kind::Boolean),
        key("Stretch", Kind::Boolean),
        key("SizeFixed", Kind::Boolean),
        key("ShapeText", Kind::Text),
        key("ShapeObject", Kind::Object),
        key("Shape", Kind::Long),
        key("ShadowOpacity", Kind::Long),
        key("ShadowOffsetY", Kind::Long),
        key("ShadowOffsetX", Kind::Long),
        key("ShadowEnabled", Kind::Boolean),
        key("ShadowDepth", Kind::Long),
        key("ShadowColor", Kind::Long),
        key("SetRedraw", Kind::Boolean),
        key("ScaleWidth", Kind::Single),
        key("ScaleTop", Kind::Single),
        key("ScaleMode", Kind::Integer),
        key("ScaleMethod", Kind::Long),
        key("ScaleLeft", Kind::Single),
        key("ScaleHeight", Kind::Single),
        key("Rotation", Kind::Long),
        key("RotateEnabled", Kind::Boolean),
        key("RightToLeft", Kind::Boolean),
        key("PolygonSides", Kind::Long),
        key("PolygonAngle", Kind::Single),
        key("Picture", Kind::Picture),
        key("PaletteMode", Kind::Integer),
        key("Palette", Kind::Picture),
        key("Opacity", Kind::Long),
        key("OLEDropMode", Kind::Integer),
        key("MousePointer", Kind::Integer),
        key("MouseIcon", Kind::Picture),
        key("Mirror", Kind::Long),
        key("MaskUsed", Kind::Long),
        key("MaskPicture", Kind::Picture),
        key("MaskColor", Kind::Long),
        key("KeepOriginalFormat", Kind::Boolean),
        key("InversedImage", Kind::Boolean),
        key("IntensityOffset", Kind::Single),
        key("ImageType", Kind::Long),
        key("Image", Kind::Picture),
        key("HyperLink", Kind::Object),
        key("hWnd", Kind::Long),
        key("HitBehavior", Kind::Integer),
        key("hDC", Kind::Long),
        key("HasDC", Kind::Boolean),
        key("grayScale", Kind::Long),
        key("GDIplusInitialized", Kind::Boolean),
        key("GDIplusEnabled", Kind::Boolean),
        key("FontUnderline", Kind::Boolean),
        key("FontTransparent", Kind::Boolean),
        withDefault(key("FillStyle", Kind::Long, Feeds::Background), int32_t(57)),
        withDefault(key("FillColor", Kind::Long, Feeds::Background), int32_t(255)),
        key("DrawWidth", Kind::Integer),
        key("DrawStyle", Kind::Integer),
        key("DrawMode", Kind::Integer),
        key("DataMembers", Kind::Object),
        key("CurrentY", Kind::Single),
        key("CurrentX", Kind::Single),
        key("Controls", Kind::Object),
        key("ContainerHwnd", Kind::Long),
        key("ClipControls", Kind::Boolean),
        key("ClipBehavior", Kind::Integer),
        key("BorderWidth", Kind::Long),
        withDefault(key("BorderTransparency", Kind::Long, Feeds::Background), int32_t(60)),
        withDefault(key("BorderColor", Kind::Long, Feeds::Background), int32_t(0x80000008)),
        key("BackTransparency", Kind::Long, Feeds::Background),
        key("AutoSize", Kind::Boolean),
        key("AutoRedraw", Kind::Boolean),
        key("Appearance", Kind::Integer),
        key("AlignCenter", Kind::Boolean),
        key("ActiveControl", Kind::Object),
        withDefault(key("Caption", Kind::Text, Feeds::Caption), QStringLiteral("Label1")),
        withDefault(key("ForeColor", Kind::Long, Feeds::Caption), int32_t(0x00FFFFFF)),
        withDefault(key("FontName", Kind::Text, Feeds::Caption), QStringLiteral("Arial")),
        withDefault(key("FontSize", Kind::Single, Feeds::Caption), 10.0f),
        key("FontBold", Kind::Boolean, Feeds::Caption),
        key("FontItalic", Kind::Boolean, Feeds::Caption),
        key("FontStrikethru", Kind::Boolean, Feeds::Caption),
        key("Font", Kind::Font, Feeds::Caption),
        key("Value", Kind::Integer, Feeds::BigIcon),
        key("tot", Kind::Text, Feeds::Tooltip),
    };
    // These comparisons are case-sensitive, unlike find, so a name respelled in the table must be
    // respelled here too or its adjustment silently stops applying.
    for (TileProperties::Key& entry : k) {
        // The two kept objects that are written and never read back.
        if (entry.name == u"Texture" || entry.name == u"ShapeObject") entry.read = false;
        // The caption's face and size are always stored: their write defaults are nothing a
        // caption has.
        if (entry.name == u"FontName") entry.writeDefault = QString();
        // FontSize ends with a read default of 10 and a write default of 0.
        if (entry.name == u"FontSize") entry.writeDefault = 0.0f;
    }
    return k;
}

} // namespace

// The vector is built on the first call and never changed afterwards, so the pointers find returns
// into it stay valid.
const std::vector<TileProperties::Key>& TileProperties::keys() {
    static const std::vector<Key> all = makeKeys();
    return all;
}

// Linear search that ignores case, so "HWND" finds "hWnd"; an unknown name gives nullptr, which
// callers must check.
const TileProperties::Key* TileProperties::find(const QString& name) {
    for (const Key& k : keys())
        if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// An empty optional means the value was refused. That differs from an optional holding an invalid
// QVariant, which is an accepted value for Picture, Object and Font.
std::optional<QVariant> TileProperties::convert(Kind kind, const QVariant& value) {
    switch (kind) {
    case Kind::Boolean:
        if (const auto b = vconv::toBoolean(value)) return QVariant(*b);
        return std::nullopt;
    case Kind::Integer:
        // fromValue keeps the 16-bit type; a plain QVariant constructor would widen the number to
        // int.
        if (const auto i = vconv::toInteger(value)) return QVariant::fromValue<int16_t>(*i);
        return std::nullopt;
    case Kind::Long:
        if (const auto l = vconv::toLong(value)) return QVariant(*l);
        return std::nullopt;
    case Kind::Single:
        if (const auto s = vconv::toSingle(value)) return QVariant(*s);
        return std::nullopt;
    case Kind::Text:
        if (const auto t = vconv::toText(value)) return QVariant(*t);
        return std::nullopt;
    case Kind::Picture:
        // An invalid variant passes as "no picture"; a valid one must convert to Picture, and it
        // is kept as it came.
        if (!value.isValid() || value.canConvert<Picture>()) return value;
        return std::nullopt;
    case Kind::Object:
    case Kind::Font:
        return value;
    }
    // Reached only by a kind that no case above names, which is refused.
    return std::nullopt;
}

TileProperties::TileProperties() {
    reset();
}

// Drops all values and gives each Stored key a fresh one, so that every such key is present in the
// map afterwards.
void TileProperties::reset() {
    m_values.clear();
    for (const Key& k : keys()) {
        if (k.feeds != Feeds::Stored) continue;
        QVariant start = k.kind == Kind::Picture ? QVariant::fromValue(Picture()) : QVariant();
        // The start value is the plain zero of the kind, not the entry's own readDefault. The two
        // agree because withDefault is used only on keys that feed a part; giving a Stored key its
        // own default would not change what it starts with here.
        if (k.kind != Kind::Picture && k.kind != Kind::Object) start = key("", k.kind).readDefault;
        m_values.insert(k.name.toLower(), start);
    }
}

// A name without a slot gives an invalid QVariant, and so does an Object key that was never set,
// so the result alone can't tell them apart.
QVariant TileProperties::value(const QString& key) const {
    return m_values.value(key.toLower());
}

// Returns false and leaves the old value in place when the name is unknown, the key feeds a part,
// or the value does not convert.
bool TileProperties::setValue(const QString& key, const QVariant& value) {
    const Key* k = find(key);
    if (k == nullptr || k->feeds != Feeds::Stored) return false;
    const std::optional<QVariant> converted = convert(k->kind, value);
    if (!converted) return false;
    // Stored under the table's spelling in lower case, the same form value and reset use, so
    // "SCALEMODE" and "ScaleMode" share one slot.
    m_values.insert(k->name.toLower(), *converted);
    return true;
}

} // namespace korvane
