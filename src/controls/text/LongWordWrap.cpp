/*
 * Chooses a wrap mode by looking for a run of non-space characters above the limit, stopping at
 * the first one found, and applies the mode to a document or an editor.
 */
#include "controls/text/LongWordWrap.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace korvane {
namespace {

bool holdsLongWord(QStringView text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // A run of 1,024 characters still wraps at word boundaries; the 1,025th switches the whole
        // text to wrapping anywhere.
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

void LongWordWrap::set(QTextDocument& document, QTextOption::WrapMode wrap) {
    QTextOption option = document.defaultTextOption();
    if (option.wrapMode() == wrap) return;
    option.setWrapMode(wrap);
    document.setDefaultTextOption(option);
}

void LongWordWrap::setPlainText(QTextEdit& editor, const QString& text) {
    const QTextOption::WrapMode wrap = of(text);
    if (editor.wordWrapMode() != wrap) {
        editor.setPlainText(QString());
        editor.setWordWrapMode(wrap);
    }
    // An editor that already shows this text is left alone, which keeps its cursor and undo
    // history; one just emptied is filled here.
    if (editor.toPlainText() != text) editor.setPlainText(text);
}

} // namespace korvane
