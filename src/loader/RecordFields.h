#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane::fields {

// The sub-field separators of page records; their letter case is exact.
inline const QString kProps = QStringLiteral("**qk**");
inline const QString kTip = QStringLiteral("#QK#");
inline const QString kActions = QStringLiteral("##QK##");
inline const QString kMovieEnd = QStringLiteral("##qk##");
inline const QString kFileList = QStringLiteral("**Qk**");

// Part n (0-based) of a field split at a separator; no value when the split has fewer parts, so
// the step that needs the part fails.
std::optional<QString> part(const QString& field, const QString& separator, int n);
// The same from a field already split, for a step that reads many parts of one field.
std::optional<QString> part(const QStringList& parts, int n);

// Bold and italic of a FontStyleCode: "1" neither, "2" italic, "3" bold, "4" both, compared as
// text; any other text leaves them as they are (no value).
struct FontStyle {
    bool bold;
    bool italic;
};
std::optional<FontStyle> fontStyle(const QString& code);

// A tooltip with optional visibility and enabled flags ("tip#QK#True#QK#False"). Without the
// separator the whole field is the tooltip and the element is visible and enabled.
struct TipSpec {
    QString tooltip;
    std::optional<QString> visible; // the flag texts, converted by the step that uses them
    std::optional<QString> enabled;
};
TipSpec tipSpec(const QString& field);

// A field as a number compared with a value, as the loader's tests read "read as a number";
// false when the text is no number.
bool numberEquals(const QString& text, double value);

} // namespace korvane::fields
