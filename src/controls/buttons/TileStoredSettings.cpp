/*
 * Moves a tile's settings between the live tile, a property bag and a table reachable by name.
 * Reading and writing both walk TileProperties::keys() in its order, and a key's feeds value
 * decides which part of the tile takes or gives the value. applyKey and keyValue are the two
 * halves of that routing, so a key handled in one needs its counterpart in the other.
 * propertyTable reaches the kept settings through m_kept and the rest through the tile's own
 * accessors.
 */
#include "controls/buttons/Tile.h"

#include "controls/pictures/AlphaShape.h"
#include "toolkit/Label.h"
#include "toolkit/PropertyBag.h"

namespace korvane {

namespace {

using Key = TileProperties::Key;
using Kind = TileProperties::Kind;
using Feeds = TileProperties::Feeds;

} // namespace

void Tile::initProperties() {
    m_kept.reset();
}

// Reports false when a value is refused, which makes readProperties stop. Background and tooltip
// keys always count as accepted, so only the other three routes can end a reading.
bool Tile::applyKey(const Key& key, const QVariant& value) {
    switch (key.feeds) {
    case Feeds::Stored:
        return m_kept.setValue(key.name, value);
    case Feeds::Background:
        // The background converts and checks its values; one out of its range is ignored.
        m_background->letProperty(key.name, value);
        return true;
    case Feeds::Caption:
        if (key.kind == Kind::Font) {
            // The whole font replaces what the single font keys said; without one the caption
            // takes the container's font.
            setFont(value.canConvert<StdFont>() ? value.value<StdFont>() : StdFont());
            return true;
        }
        if (key.name == u"Caption") {
            setCaption(value.toString());
            return true;
        }
        if (key.name == u"ForeColor") {
            // Converting first keeps the old colour when the value is no number: setForeColor runs
            // only with a converted value, and has_value passes the refusal on.
            const auto colour = TileProperties::convert(Kind::Long, value);
            if (colour) setForeColor(colour->toInt());
            return colour.has_value();
        }
        return letProperty(key.name, value);
    case Feeds::BigIcon: {
        const auto flag = TileProperties::convert(Kind::Integer, value);
        // The test of flag comes first because an empty optional must not be dereferenced. A value
        // of 40000 does not fit 16 bits, so it is refused here before setValue runs; otherwise
        // setValue's own result decides.
        return flag && setValue(flag->value<int16_t>());
    }
    case Feeds::Tooltip:
        settot(value.toString());
        return true;
    }
    return false;
}

bool Tile::readProperties(const PropertyBag& bag) {
    // Keys applied before a refusal keep their new values; nothing is rolled back.
    for (const Key& key : TileProperties::keys()) {
        if (!key.read) continue;
        const QVariant value = bag.ReadProperty(key.name, key.readDefault);
        // A value that does not convert, or that a part refuses, ends the reading there.
        if (!applyKey(key, value)) return false;
    }
    return true;
}

QVariant Tile::keyValue(const Key& key) const {
    switch (key.feeds) {
    case Feeds::Stored:
        return m_kept.value(key.name);
    case Feeds::Background:
        return getProperty(key.name).value_or(QVariant());
    case Feeds::Caption:
        if (key.kind == Kind::Font) return QVariant::fromValue(Font());
        if (key.name == u"Caption") return Caption();
        if (key.name == u"ForeColor") return ForeColor();
        return getProperty(key.name).value_or(QVariant());
    case Feeds::BigIcon:
        return QVariant::fromValue<int16_t>(m_bigIcon);
    case Feeds::Tooltip:
        return m_tooltipText;
    }
    return {};
}

void Tile::writeProperties(PropertyBag& bag) const {
    for (const Key& key : TileProperties::keys()) {
        const QVariant value = keyValue(key);
        // The font bypasses the object tests below and the key's own writeDefault: its default is
        // a default-constructed StdFont.
        if (key.kind == Kind::Font) {
            bag.WriteProperty(key.name, value, QVariant::fromValue(StdFont()));
            continue;
        }
        // Objects are stored only when there is one.
        if ((key.kind == Kind::Object || key.kind == Kind::Picture) && !value.isValid()) continue;
        // A Picture of type None still makes a valid QVariant, so it passes the test above and has
        // to be dropped here.
        if (key.kind == Kind::Picture && value.value<Picture>().Type() == Picture::None) continue;
        bag.WriteProperty(key.name, value, key.writeDefault);
    }
}

namespace {

// A kept setting by name for late binding, in the type its key holds.
template <class V> void addKept(PropertyTable& table, const QString& name) {
    // Both lambdas copy name, because the table keeps them after this call has returned. One
    // static table serves all tiles, so the tile itself comes in as an argument.
    table.add<Tile>(
        name, [name](const Tile& tile) { return tile.kept().value(name).value<V>(); },
        [name](Tile& tile, const V& value) {
            return tile.kept().setValue(name, QVariant::fromValue(value));
        });
}

} // namespace

const PropertyTable& Tile::propertyTable() const {
    static const PropertyTable table = [] {
        using T = Tile;
        PropertyTable t(&Control::commonTable());
        // The font first, so that a caption set afterwards is measured in it.
        Control::addFontProperties(t);
        t.add<T>("BackColor", &T::BackColor, &T::setBackColor)
            .add<T>("FillStyle", &T::FillStyle, &T::setFillStyle)
            .add<T>("FillColor", &T::FillColor, &T::setFillColor)
            .add<T>("BorderTransparency", &T::BorderTransparency, &T::setBorderTransparency)
            .add<T>("BorderColor", &T::BorderColor, &T::setBorderColor)
            .add<T>("BackTransparency", &T::BackTransparency, &T::setBackTransparency)
            .add<T>("Caption", &T::Caption, &T::setCaption)
            .add<T>("ForeColor", &T::ForeColor, &T::setForeColor)
            .add<T>("Value", &T::Value, &T::setValue)
            .add<T>("tot", &T::tot, &T::settot);
        for (const TileProperties::Key& key : TileProperties::keys()) {
            // Keys with another target do not live in m_kept, so the accessors made by addKept
            // would not reach their values.
            if (key.feeds != Feeds::Stored) continue;
            switch (key.kind) {
            case Kind::Boolean:
                addKept<bool>(t, key.name);
                break;
            case Kind::Integer:
                addKept<int16_t>(t, key.name);
                break;
            case Kind::Long:
                addKept<int32_t>(t, key.name);
                break;
            case Kind::Single:
                addKept<float>(t, key.name);
                break;
            case Kind::Text:
                addKept<QString>(t, key.name);
                break;
            case Kind::Picture:
                addKept<Picture>(t, key.name);
                break;
            default:
                break; // other objects are not set by name
            }
        }
        t.addMethod<T>("ref", [](T& tile, const QVariantList&) -> std::optional<QVariant> {
            tile.ref();
            return QVariant();
        });
        t.addMethod<T>("LoadImage_FromFile",
                       [](T& tile, const QVariantList& args) -> std::optional<QVariant> {
                           // An empty optional marks a call without its argument, unlike the
                           // invalid QVariant that ref and Refresh return for a call that ran but
                           // has no result.
                           if (args.isEmpty()) return std::nullopt;
                           return QVariant(tile.LoadImage_FromFile(args.first().toString()));
                       });
        // Refresh does not repaint a tile: ref does.
        t.addMethod<T>("Refresh", [](T&, const QVariantList&) -> std::optional<QVariant> {
            return QVariant();
        });
        return t;
    }();
    return table;
}

} // namespace korvane
