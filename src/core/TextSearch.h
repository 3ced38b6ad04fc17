#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korvane::TextSearch {

// Exact searches for the short markers of scripts ("***Sepa***", "***IF***", "</"), which run for
// every action: a plain inline search, where the general substring search of the text type
// costs several times more on texts of a few hundred characters.

// The place of the first needle in text at or after from (0 or more); -1 when there is none or
// the needle is empty.
qsizetype indexOf(QStringView text, QStringView needle, qsizetype from = 0);
inline bool contains(QStringView text, QStringView needle) {
    return indexOf(text, needle) >= 0;
}
// The text cut at every separator, empty parts kept, as QString::split does; a text without the
// separator gives one part, the text itself.
QStringList split(const QString& text, QStringView separator);

} // namespace korvane::TextSearch
