#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace korvane {

// A control's stored settings: named values with keys compared without regard to case. A value
// equal to its default is not stored, and a missing key reads as the default the reader gives,
// so a bag holds only what differs from the defaults.
class PropertyBag {
  public:
    void WriteProperty(const QString& name, const QVariant& value,
                       const QVariant& defaultValue = {});
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    bool contains(const QString& name) const { return m_values.contains(name.toLower()); }
    int count() const { return int(m_values.size()); }

  private:
    QHash<QString, QVariant> m_values;
};

} // namespace korvane
