#include "shell/ObjectTag.h"

namespace korvane::ObjectTag {

namespace {
const QString kOver = QStringLiteral("*#Over#*");
} // namespace

QString clickScript(const QString& tag) {
    const qsizetype over = tag.indexOf(kOver);
    return over < 0 ? tag : tag.left(over);
}

QString hoverScript(const QString& tag) {
    const qsizetype over = tag.indexOf(kOver);
    if (over < 0) return QString();
    // Piece 1 ends where a further marker begins; further pieces are ignored.
    const qsizetype start = over + kOver.size();
    const qsizetype next = tag.indexOf(kOver, start);
    return next < 0 ? tag.mid(start) : tag.mid(start, next - start);
}

} // namespace korvane::ObjectTag
