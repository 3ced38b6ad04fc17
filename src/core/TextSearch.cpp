#include "core/TextSearch.h"

#include <string_view>

namespace korvane::TextSearch {

qsizetype indexOf(QStringView text, QStringView needle, qsizetype from) {
    if (needle.isEmpty() || from < 0 || from > text.size()) return -1;
    const std::u16string_view haystack(text.utf16(), size_t(text.size()));
    const size_t at =
        haystack.find(std::u16string_view(needle.utf16(), size_t(needle.size())), size_t(from));
    return at == std::u16string_view::npos ? -1 : qsizetype(at);
}

QStringList split(const QString& text, QStringView separator) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype at = indexOf(text, separator); at >= 0; at = indexOf(text, separator, start)) {
        parts.append(text.sliced(start, at - start));
        start = at + separator.size();
    }
    parts.append(start == 0 ? text : text.sliced(start));
    return parts;
}

} // namespace korvane::TextSearch
