#pragma once

#include "graphics/Picture.h"
#include "toolkit/VariantConversion.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace korvane {

class Control;

// A control class's members by name, for late binding: the loader and the actions set
// "Caption", "Visible", "Left" ... on an element whose class they do not know. Names compare
// without regard to case. A class's table chains to its base class's table, so common members
// are listed once.
class PropertyTable {
  public:
    using Getter = std::function<QVariant(const Control&)>;
    using Setter = std::function<bool(Control&, const QVariant&)>;
    using Method = std::function<std::optional<QVariant>(Control&, const QVariantList&)>;

    struct Property {
        QString name;
        Getter get;
        Setter let;      // empty for a read-only member
        bool designTime; // copied from element 0 when an array element is loaded
        // One part of the control's font (Control's setters of Font()), which a copy of many
        // parts applies as one font.
        bool fontPart = false;
    };

    explicit PropertyTable(const PropertyTable* base = nullptr) : m_base(base) {}

    // A property of class T with a getter and a setter; the setter may return bool to refuse a
    // value. The value is converted to the getter's type first; a value that does not convert
    // fails. Run-time properties (designTime false) are not copied into new array elements.
    template <class T, class G, class S>
    PropertyTable& add(const QString& name, G getter, S setter, bool designTime = true);
    template <class T, class G> PropertyTable& addReadOnly(const QString& name, G getter);
    template <class T>
    PropertyTable& addMethod(const QString& name,
                             std::function<std::optional<QVariant>(T&, const QVariantList&)> call);

    // Marks this table's property of that name as a part of the control's font.
    void markFontPart(const QString& name);

    const Property* findProperty(const QString& name) const;
    // Whether the property is one this table added itself, not one of a base table's or a
    // redefinition of its name in a derived table's.
    bool addedHere(const Property& property) const;
    const Method* findMethod(const QString& name) const;
    // Every property, those of the base tables first, in the order they were added. Listed
    // once per table: every new array element copies its template through this list.
    const std::vector<const Property*>& properties() const;

  private:
    void insertProperty(Property property);

    const PropertyTable* m_base;
    std::vector<Property> m_properties;
    QHash<QString, size_t> m_propertyIndex;
    QHash<QString, Method> m_methods;
    mutable std::vector<const Property*> m_listed; // properties(), empty until first asked for
    // properties() by the names as they were added, made with it: the usual spelling of a name
    // is found without turning it to lower case.
    mutable QHash<QString, const Property*> m_byAddedName;
};

namespace detail {

template <class V> std::optional<V> fromVariant(const QVariant& value);
template <> inline std::optional<QString> fromVariant<QString>(const QVariant& v) {
    return vconv::toText(v);
}
template <> inline std::optional<float> fromVariant<float>(const QVariant& v) {
    return vconv::toSingle(v);
}
template <> inline std::optional<int16_t> fromVariant<int16_t>(const QVariant& v) {
    return vconv::toInteger(v);
}
template <> inline std::optional<int32_t> fromVariant<int32_t>(const QVariant& v) {
    return vconv::toLong(v);
}
template <> inline std::optional<bool> fromVariant<bool>(const QVariant& v) {
    return vconv::toBoolean(v);
}
// A picture object, or a text naming a picture file ("" gives no picture).
template <> std::optional<Picture> fromVariant<Picture>(const QVariant& v);

template <class V> QVariant toVariant(const V& value) {
    return QVariant::fromValue(value);
}

} // namespace detail

template <class T, class G, class S>
PropertyTable& PropertyTable::add(const QString& name, G getter, S setter, bool designTime) {
    using V = std::decay_t<std::invoke_result_t<G, const T&>>;
    Property property;
    property.name = name;
    property.designTime = designTime;
    property.get = [getter](const Control& control) {
        return detail::toVariant(std::invoke(getter, static_cast<const T&>(control)));
    };
    property.let = [setter](Control& control, const QVariant& value) -> bool {
        const std::optional<V> converted = detail::fromVariant<V>(value);
        if (!converted) return false;
        T& target = static_cast<T&>(control);
        if constexpr (std::is_same_v<std::invoke_result_t<S, T&, const V&>, bool>) {
            return std::invoke(setter, target, *converted);
        } else {
            std::invoke(setter, target, *converted);
            return true;
        }
    };
    insertProperty(std::move(property));
    return *this;
}

template <class T, class G>
PropertyTable& PropertyTable::addReadOnly(const QString& name, G getter) {
    Property property;
    property.name = name;
    property.designTime = false;
    property.get = [getter](const Control& control) {
        return detail::toVariant(std::invoke(getter, static_cast<const T&>(control)));
    };
    insertProperty(std::move(property));
    return *this;
}

template <class T>
PropertyTable&
PropertyTable::addMethod(const QString& name,
                         std::function<std::optional<QVariant>(T&, const QVariantList&)> call) {
    m_methods.insert(name.toLower(), [call](Control& control, const QVariantList& args) {
        return call(static_cast<T&>(control), args);
    });
    return *this;
}

} // namespace korvane
