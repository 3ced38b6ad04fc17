#include "core/TextSearch.h"

#include "core/LargeBuffer.h"
#include "core/SharedText.h"

#include <algorithm>
#include <cstring>

namespace korvane::TextSearch {

qsizetype indexOf(QStringView text, QStringView needle, qsizetype from) {
    if (needle.isEmpty() || from < 0 || from > text.size()) return -1;
    const qsizetype last = text.size() - needle.size(); // the last place a needle can start
    const QChar first = needle.front();
    const size_t restBytes = size_t(needle.size() - 1) * sizeof(QChar);
    for (qsizetype at = from; at <= last; ++at) {
        // The search for one character reads many at a time.
        at = text.indexOf(first, at);
        if (at < 0 || at > last) return -1;
        if (std::memcmp(text.data() + at + 1, needle.data() + 1, restBytes) == 0) return at;
    }
    return -1;
}

QStringList split(const QString& text, QStringView separator) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype at = indexOf(text, separator); at >= 0; at = indexOf(text, separator, start)) {
        parts.append(LargeBuffer::copy(QStringView(text).sliced(start, at - start)));
        start = at + separator.size();
    }
    // The last part ends where the text ends: it shares the text's characters.
    parts.append(SharedText::tail(text, start));
    return parts;
}

QString replaced(QStringView text, QStringView needle, QStringView replacement, qsizetype maxSize) {
    qsizetype count = 0;
    for (qsizetype at = indexOf(text, needle); at >= 0;
         at = indexOf(text, needle, at + needle.size()))
        ++count;
    // The whole size, without passing the limit on the way.
    qsizetype size = text.size();
    if (count > 0 && replacement.size() > needle.size()) {
        const qsizetype growth = replacement.size() - needle.size();
        size = count > (maxSize - qMin(size, maxSize)) / growth ? maxSize : size + count * growth;
    } else {
        size -= count * (needle.size() - replacement.size());
    }
    size = qMin(size, maxSize);

    QString result = LargeBuffer::text(size);
    QChar* const begin = result.data();
    QChar* const end = begin + size;
    QChar* out = begin;
    // Copies what fits of a piece; false once the result is full.
    const auto put = [&](QStringView piece) {
        const qsizetype room = end - out;
        out = std::copy_n(piece.begin(), qMin(room, piece.size()), out);
        return piece.size() < room;
    };
    qsizetype start = 0;
    for (qsizetype at = indexOf(text, needle); at >= 0;
         at = indexOf(text, needle, at + needle.size())) {
        if (!put(text.sliced(start, at - start)) || !put(replacement)) return result;
        start = at + needle.size();
    }
    put(text.sliced(start));
    return result;
}

} // namespace korvane::TextSearch
