#include "toolkit/PropertyTable.h"

#include "toolkit/PictureLoader.h"

namespace korvane {

void PropertyTable::insertProperty(Property property) {
    m_listed.clear();
    m_byAddedName.clear();
    const QString key = property.name.toLower();
    const auto found = m_propertyIndex.constFind(key);
    if (found != m_propertyIndex.constEnd()) {
        m_properties[*found] = std::move(property);
        return;
    }
    m_propertyIndex.insert(key, m_properties.size());
    m_properties.push_back(std::move(property));
}

void PropertyTable::markFontPart(const QString& name) {
    const auto found = m_propertyIndex.constFind(name.toLower());
    if (found != m_propertyIndex.constEnd()) m_properties[*found].fontPart = true;
}

const PropertyTable::Property* PropertyTable::findProperty(const QString& name) const {
    // The property a name spelled as added finds is the one the look-up without regard to case
    // finds: properties() holds, for each name, the redefinition of the most derived table.
    if (m_byAddedName.isEmpty()) {
        for (const Property* property : properties())
            m_byAddedName.insert(property->name, property);
    }
    const auto added = m_byAddedName.constFind(name);
    if (added != m_byAddedName.constEnd()) return *added;
    // Other spellings: the name is turned to lower case once for the whole chain of tables.
    const QString key = name.toLower();
    for (const PropertyTable* table = this; table != nullptr; table = table->m_base) {
        const auto found = table->m_propertyIndex.constFind(key);
        if (found != table->m_propertyIndex.constEnd()) return &table->m_properties[*found];
    }
    return nullptr;
}

bool PropertyTable::addedHere(const Property& property) const {
    for (const Property& own : m_properties)
        if (&own == &property) return true;
    return false;
}

const PropertyTable::Method* PropertyTable::findMethod(const QString& name) const {
    const auto found = m_methods.constFind(name.toLower());
    if (found != m_methods.constEnd()) return &*found;
    return m_base != nullptr ? m_base->findMethod(name) : nullptr;
}

const std::vector<const PropertyTable::Property*>& PropertyTable::properties() const {
    if (!m_listed.empty()) return m_listed;
    std::vector<const Property*>& all = m_listed;
    if (m_base != nullptr) all = m_base->properties();
    for (const Property& property : m_properties) {
        // A class may redefine a member of its base: the redefinition replaces it in place.
        bool replaced = false;
        for (const Property*& earlier : all) {
            if (earlier->name.compare(property.name, Qt::CaseInsensitive) == 0) {
                earlier = &property;
                replaced = true;
            }
        }
        if (!replaced) all.push_back(&property);
    }
    return all;
}

namespace detail {

template <> std::optional<Picture> fromVariant<Picture>(const QVariant& value) {
    if (value.canConvert<Picture>() && value.metaType() == QMetaType::fromType<Picture>())
        return value.value<Picture>();
    if (value.typeId() == QMetaType::QString) {
        const QString path = value.toString();
        if (path.isEmpty()) return Picture();
        return PictureLoader::LoadPicture(path);
    }
    return std::nullopt;
}

} // namespace detail
} // namespace korvane
