#include "toolkit/ListRowText.h"

namespace korvane {

QString ListRowText::shown(const QString& text) {
    if (text.size() <= kMaxChars) return text;
    qsizetype length = kMaxChars;
    if (text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

} // namespace korvane
