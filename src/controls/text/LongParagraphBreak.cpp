/*
 * Counts characters since the last paragraph mark to find where an overlong paragraph ends; a
 * plain text goes through one counter and is copied only if a break is found.
 */
#include "controls/text/LongParagraphBreak.h"

#include "controls/text/LongWordWrap.h"

namespace korvane {

bool LongParagraphBreak::after(QChar c) {
    if (isParagraphMark(c)) {
        m_length = 0;
        return false;
    }
    ++m_length;
    // Nothing ends between the two halves of a character outside the basic plane.
    if (m_length < kLongestParagraph || c.isHighSurrogate()) return false;
    // White space as character 65,536 ends the paragraph there; without any, it runs on to
    // character 66,560.
    if (!c.isSpace() && m_length < kLongestParagraph + LongWordWrap::kLongestWrappedWord)
        return false;
    m_length = 0;
    return true;
}

QString LongParagraphBreak::broken(const QString& text) {
    LongParagraphBreak paragraph;
    qsizetype first = 0;
    while (first < text.size() && !paragraph.after(text.at(first)))
        ++first;
    if (first == text.size()) return text;
    QString out;
    out.reserve(text.size() + text.size() / kLongestParagraph + 1);
    qsizetype from = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        // The search above already counted the character at first, so asking again would count it
        // twice.
        if (i != first && !paragraph.after(text.at(i))) continue;
        out.append(QStringView(text).sliced(from, i + 1 - from));
        out.append(QChar::ParagraphSeparator);
        from = i + 1;
    }
    out.append(QStringView(text).sliced(from));
    return out;
}

} // namespace korvane
