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

bool SequentialReader::open(const QString& projectPath) {
    close();
    QFile file(PathResolver::resolve(projectPath));
    const QFileInfo info(file.fileName());
    if (!info.isFile() || info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
        return false;
    // As much as the file holds: asking for the limit would set aside its 64 MiB for every small
    // list file read.
    const QByteArray bytes = file.read(info.size());
    openText(AnsiCodepage::decode(bytes));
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
    qsizetype pos = skipToItem();
    if (!m_open || pos >= m_text.size()) {
        m_pos = m_text.size();
        return false;
    }

    qsizetype end;
    if (m_text[pos] == u'"') {
        const qsizetype close = m_text.indexOf(u'"', pos + 1);
        const qsizetype stop = close < 0 ? m_text.size() : close;
        item = m_text.mid(pos + 1, stop - pos - 1);
        end = close < 0 ? m_text.size() : close + 1;
        // Whatever stands between the closing quote and the delimiter is not part of the item.
        while (end < m_text.size() && m_text[end] != u',' && !isLineEnd(m_text[end]))
            ++end;
    } else {
        end = pos;
        while (end < m_text.size() && m_text[end] != u',' && !isLineEnd(m_text[end]))
            ++end;
        qsizetype last = end;
        while (last > pos && isBlank(m_text[last - 1]))
            --last;
        item = m_text.mid(pos, last - pos);
    }

    if (end < m_text.size()) end = m_text[end] == u',' ? end + 1 : skipLineEnd(m_text, end);
    m_pos = end;
    return true;
}

bool SequentialReader::readLine(QString& line) {
    if (!m_open || m_pos >= m_text.size()) return false;
    qsizetype end = m_pos;
    while (end < m_text.size() && !isLineEnd(m_text[end]))
        ++end;
    line = m_text.mid(m_pos, end - m_pos);
    m_pos = skipLineEnd(m_text, end);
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
