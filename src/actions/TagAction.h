#pragma once

#include "core/TextSearch.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// One prepared action cut into its fields at every "***Sepa***": field 0 is the command word,
// the others its arguments, all taken as they stand (no trimming; two markers in a row give an
// empty field). A field the action does not have is no value.
class TagAction {
  public:
    static inline const QString kFieldSeparator = QStringLiteral("***Sepa***");
    static inline const QString kConditionMarker = QStringLiteral("***IF***");
    static inline const QString kPinMarker = QStringLiteral("%#pin#%");

    explicit TagAction(const QString& text) : m_fields(TextSearch::split(text, kFieldSeparator)) {}

    const QString& command() const { return m_fields.front(); }
    std::optional<QString> field(int n) const {
        if (n < 0 || n >= m_fields.size()) return std::nullopt;
        return m_fields.at(n);
    }
    // The one argument of the commands that take a single text; empty when there is none.
    QString argument() const { return field(1).value_or(QString()); }
    int fieldCount() const { return int(m_fields.size()); }

  private:
    QStringList m_fields;
};

} // namespace korvane
