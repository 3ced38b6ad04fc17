#include "loader/RecordFields.h"

#include "core/Conversions.h"

#include <QStringList>

namespace korvane::fields {

std::optional<QString> part(const QString& field, const QString& separator, int n) {
    // Only the part asked for is copied: a field may hold a text of megabytes, which splitting
    // whole for every part read would copy again each time.
    if (n < 0 || separator.isEmpty()) return std::nullopt;
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = field.indexOf(separator, from);
        if (at < 0) return std::nullopt;
        from = at + separator.size();
    }
    const qsizetype end = field.indexOf(separator, from);
    return field.mid(from, end < 0 ? -1 : end - from);
}

std::optional<QString> part(const QStringList& parts, int n) {
    if (n < 0 || n >= parts.size()) return std::nullopt;
    return parts.at(n);
}

std::optional<FontStyle> fontStyle(const QString& code) {
    if (code == u"1") return FontStyle{false, false};
    if (code == u"2") return FontStyle{false, true};
    if (code == u"3") return FontStyle{true, false};
    if (code == u"4") return FontStyle{true, true};
    return std::nullopt;
}

TipSpec tipSpec(const QString& field) {
    if (!field.contains(kTip))
        return TipSpec{field, QStringLiteral("True"), QStringLiteral("True")};
    return TipSpec{*part(field, kTip, 0), part(field, kTip, 1), part(field, kTip, 2)};
}

bool numberEquals(const QString& text, double value) {
    const auto number = conv::toDouble(text);
    return number && *number == value;
}

} // namespace korvane::fields
