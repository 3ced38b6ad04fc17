#include "controls/text/LongWordWrap.h"

#include <QTextBlock>
#include <QTextDocument>

namespace korvane {
namespace {

bool holdsLongWord(QStringView text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongWordWrap::kLongestWrappedWord) return true;
    }
    return false;
}

} // namespace

QTextOption::WrapMode LongWordWrap::of(QStringView text) {
    return holdsLongWord(text) ? QTextOption::WrapAnywhere
                               : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QTextOption::WrapMode LongWordWrap::of(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (holdsLongWord(block.text())) return QTextOption::WrapAnywhere;
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace korvane
