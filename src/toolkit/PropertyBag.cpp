#include "toolkit/PropertyBag.h"

namespace korvane {

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
    const QString key = name.toLower();
    if (defaultValue.isValid() && value == defaultValue) {
        // Writing the default over a stored value brings the key back to its default.
        m_values.remove(key);
        return;
    }
    m_values.insert(key, value);
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    return m_values.value(name.toLower(), defaultValue);
}

} // namespace korvane
