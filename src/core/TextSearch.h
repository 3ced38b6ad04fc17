#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korvane::TextSearch {

// Exact searches for the short markers of scripts ("***Sepa***", "***IF***", "</"), which run for
// every action, and over texts of tens of megabytes: the first character of the marker is looked
// for a block of characters at a time, and only where it stands is the rest compared. Qt's general
// substring search costs several times more, on texts of a few hundred characters and on texts
// of megabytes alike.

// The place of the first needle in text at or after from (0 or more); -1 when there is none or
// the needle is empty.
qsizetype indexOf(QStringView text, QStringView needle, qsizetype from = 0);
inline bool contains(QStringView text, QStringView needle) {
    return indexOf(text, needle) >= 0;
}
// The text cut at every separator, empty parts kept, as QString::split does. The last part (the
// text itself when it has no separator) shares the text's characters rather than copying them.
QStringList split(const QString& text, QStringView separator);
// The text with every needle, from left to right and not overlapping, replaced by the
// replacement, as QString::replace does, made in one new text of at most maxSize characters (the
// rest is cut off): the text and the replacement are read where they are, a text of megabytes is
// written once, and a replacement of megabytes for each of many needles asks for no more than the
// limit.
QString replaced(QStringView text, QStringView needle, QStringView replacement, qsizetype maxSize);

} // namespace korvane::TextSearch
