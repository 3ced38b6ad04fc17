#include "toolkit/ShownText.h"

#include <QStringView>

#include <algorithm>

namespace korvane {

namespace {

// The characters that start a new line wherever text is laid out.
bool isLineBreak(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The length of text cut to at most `length` characters, never inside a surrogate pair.
qsizetype wholeCharacters(QStringView text, qsizetype length) {
    if (length >= text.size()) return text.size();
    if (length > 0 && text.at(length - 1).isHighSurrogate()) --length;
    return length;
}

} // namespace

QString ShownText::line(const QString& text) {
    return characters(text, kMaxLineChars);
}

QString ShownText::characters(const QString& text, qsizetype maxChars) {
    const qsizetype length = wholeCharacters(text, std::max<qsizetype>(maxChars, 0));
    return length == text.size() ? text : text.left(length);
}

QString ShownText::screenful(const QString& text) {
    return lines(text, kMaxScreenLines, kMaxLineChars);
}

QString ShownText::inArea(const QString& text, int widthPixels, int heightPixels, int linePixels) {
    const qsizetype width = std::clamp(widthPixels, 0, Twips::kMaxSide);
    const qsizetype height = std::clamp(heightPixels, 0, Twips::kMaxSide);
    // A line shows a character a pixel, and one more cut by the edge; the area shows the lines
    // that fit and a part of one more.
    const qsizetype lineCount = height / std::max(linePixels, 1) + 1;
    return leading(text, lineCount, lineCount * (width + 1));
}

QString ShownText::leading(const QString& text, qsizetype maxLines, qsizetype maxChars) {
    qsizetype end = std::min(text.size(), std::max<qsizetype>(maxChars, 0));
    qsizetype breaks = 0;
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < end; ++i) {
        if (isLineBreak(chars[i]) && ++breaks >= maxLines) {
            end = i;
            break;
        }
    }
    if (end == text.size()) return text;
    return text.left(wholeCharacters(text, end));
}

QString ShownText::lines(const QString& text, qsizetype maxLines, qsizetype maxLineChars) {
    const QStringView view(text);
    const qsizetype size = text.size();
    // The shown text is made only once a line is cut or left out; until then it is the text.
    QString shown;
    bool changed = false;
    const auto change = [&](qsizetype upTo) {
        if (!changed) shown = text.left(upTo);
        changed = true;
    };
    qsizetype start = 0;
    for (qsizetype line = 0;; ++line) {
        if (line >= maxLines) {
            // Lines are left out: the break before them leads to nothing.
            change(std::max<qsizetype>(start - 1, 0));
            if (!shown.isEmpty() && isLineBreak(shown.back())) shown.chop(1);
            return shown;
        }
        const qsizetype limit = std::min(size, start + std::max<qsizetype>(maxLineChars, 0));
        qsizetype end = start;
        while (end < limit && !isLineBreak(view[end]))
            ++end;
        qsizetype next = end;
        if (end < size && !isLineBreak(view[end])) {
            // The line goes on past what it can show: the rest of it is passed over.
            change(start);
            end = start + wholeCharacters(view.mid(start), end - start);
            while (next < size && !isLineBreak(view[next]))
                ++next;
        }
        if (changed) shown += view.mid(start, end - start);
        if (next >= size) return changed ? shown : text;
        if (changed) shown += view[next];
        start = next + 1;
    }
}

} // namespace korvane
