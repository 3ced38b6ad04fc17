#include "core/SequentialReader.h"

#include "core/AnsiCodepage.h"
#include "core/PathResolver.h"

#include <QFile>
#include <QFileInfo>

namespace korvane {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Moves past one line end (CR LF counts as one) starting at pos.
qsizetype skipLineEnd(const QString& text, qsizetype pos) {
    if (pos < text.size() && text[pos] == u'\r') {
        ++pos;
        if (pos < text.size() && text[pos] == u'\n') ++pos;
        return pos;
    }
    if (pos < text.size() && text[pos] == u'\n') ++pos;
    return pos;
}

} // namespace

bool SequentialReader::isTooLarge(const QString& projectPath) {
    const QFileInfo info(PathResolver::resolve(projectPath));
    return info.isFile() && info.size() > kMaxFileBytes;
}

std::optional<QString> SequentialReader::readText(const QString& projectPath) {
    QFile file(PathResolver::resolve(projectPath));
    const QFileInfo info(file.fileName());
    if (!info.isFile() || info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // As much as the file holds: asking for the limit would set aside its 64 MiB for every small
    // list file read.
    return AnsiCodepage::decode(file.read(info.size()));
}

bool SequentialReader::open(const QString& projectPath) {
    close();
    auto text = readText(projectPath);
    if (!text) return false;
    openText(*text);
    return true;
}

void SequentialReader::openText(const QString& text) {
    m_text = text;
    m_pos = 0;
    m_open = true;
}

void SequentialReader::close() {
    m_text.clear();
    m_pos = 0;
    m_open = false;
}

qsizetype SequentialReader::skipToItem() const {
    qsizetype pos = m_pos;
    while (pos < m_text.size() && (isBlank(m_text[pos]) || isLineEnd(m_text[pos])))
        ++pos;
    return pos;
}

bool SequentialReader::atEndOfItems() const {
    return skipToItem() >= m_text.size();
}

bool SequentialReader::readItem(QString& item) {
    return nextItem(&item);
}

bool SequentialReader::skipItem() {
    return nextItem(nullptr);
}

bool SequentialReader::nextItem(QString* item) {
    // Read through a constant view: the text may be shared with its reader's caller, and a
    // writable access would copy it whole.
    const QString& text = m_text;
    qsizetype pos = skipToItem();
    if (!m_open || pos >= text.size()) {
        m_pos = text.size();
        return false;
    }

    qsizetype end;
    if (text[pos] == u'"') {
        const qsizetype close = text.indexOf(u'"', pos + 1);
        const qsizetype stop = close < 0 ? text.size() : close;
        if (item != nullptr) *item = text.mid(pos + 1, stop - pos - 1);
        end = close < 0 ? text.size() : close + 1;
        // Whatever stands between the closing quote and the delimiter is not part of the item.
        while (end < text.size() && text[end] != u',' && !isLineEnd(text[end]))
            ++end;
    } else {
        end = pos;
        while (end < text.size() && text[end] != u',' && !isLineEnd(text[end]))
            ++end;
        qsizetype last = end;
        while (last > pos && isBlank(text[last - 1]))
            --last;
        if (item != nullptr) *item = text.mid(pos, last - pos);
    }

    if (end < text.size()) end = text[end] == u',' ? end + 1 : skipLineEnd(text, end);
    m_pos = end;
    return true;
}

bool SequentialReader::readLine(QString& line) {
    // Read through a constant view: the text may be shared with its reader's caller, and a
    // writable access would copy it whole.
    const QString& text = m_text;
    if (!m_open || m_pos >= text.size()) return false;
    qsizetype end = m_pos;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    line = text.mid(m_pos, end - m_pos);
    m_pos = skipLineEnd(text, end);
    return true;
}

QStringList SequentialReader::readJoinedFields(const QString& projectPath, bool* opened) {
    SequentialReader reader;
    const bool ok = reader.open(projectPath);
    if (opened != nullptr) *opened = ok;
    if (!ok) return {};
    QString joined;
    QString item;
    while (reader.readItem(item))
        joined += item;
    return joined.split(u'#');
}

} // namespace korvane
