#include "core/SequentialReader.h"

#include "core/AnsiCodepage.h"
#include "core/LargeBuffer.h"
#include "core/PathResolver.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringView>

namespace korvane {

namespace {

// One unit of the text or of the bytes, for the marks of the syntax, which are ASCII.
char16_t unit(QChar c) {
    return c.unicode();
}
char16_t unit(char c) {
    return uint8_t(c);
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool isLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// Where the next item or line is found and where reading goes on after it.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype next = 0;
};

// Moves past one line end (CR LF counts as one) starting at pos.
template <typename View> qsizetype skipLineEnd(View text, qsizetype pos) {
    if (pos < text.size() && unit(text[pos]) == u'\r') {
        ++pos;
        if (pos < text.size() && unit(text[pos]) == u'\n') ++pos;
        return pos;
    }
    if (pos < text.size() && unit(text[pos]) == u'\n') ++pos;
    return pos;
}

template <typename View> qsizetype skipToItem(View text, qsizetype pos) {
    while (pos < text.size() && (isBlank(unit(text[pos])) || isLineEnd(unit(text[pos]))))
        ++pos;
    return pos;
}

// The next item at or after pos; none when only blanks and line ends remain.
template <typename View> std::optional<Span> findItem(View text, qsizetype pos) {
    pos = skipToItem(text, pos);
    if (pos >= text.size()) return std::nullopt;
    Span span;
    qsizetype end;
    if (unit(text[pos]) == u'"') {
        qsizetype close = text.indexOf(typename View::value_type(u'"'), pos + 1);
        if (close < 0) close = text.size();
        span.start = pos + 1;
        span.length = close - pos - 1;
        end = close < text.size() ? close + 1 : close;
        // Whatever stands between the closing quote and the delimiter is not part of the item.
        while (end < text.size() && unit(text[end]) != u',' && !isLineEnd(unit(text[end])))
            ++end;
    } else {
        end = pos;
        while (end < text.size() && unit(text[end]) != u',' && !isLineEnd(unit(text[end])))
            ++end;
        qsizetype last = end;
        while (last > pos && isBlank(unit(text[last - 1])))
            --last;
        span.start = pos;
        span.length = last - pos;
    }
    if (end < text.size()) end = unit(text[end]) == u',' ? end + 1 : skipLineEnd(text, end);
    span.next = end;
    return span;
}

// The line at pos, which lies before the end.
template <typename View> Span findLine(View text, qsizetype pos) {
    qsizetype end = pos;
    while (end < text.size() && !isLineEnd(unit(text[end])))
        ++end;
    return {pos, end - pos, skipLineEnd(text, end)};
}

} // namespace

bool SequentialReader::isTooLarge(const QString& projectPath) {
    const QFileInfo info(PathResolver::resolve(projectPath));
    return info.isFile() && info.size() > kMaxFileBytes;
}

std::optional<QByteArray> SequentialReader::readBytes(const QString& projectPath) {
    QFile file(PathResolver::resolve(projectPath));
    const QFileInfo info(file.fileName());
    if (!info.isFile() || info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // As much as the file holds: asking for the limit would set aside its 64 MiB for every small
    // list file read.
    return LargeBuffer::read(file, info.size());
}

bool SequentialReader::open(const QString& projectPath) {
    close();
    auto bytes = readBytes(projectPath);
    if (!bytes) return false;
    openBytes(*bytes);
    return true;
}

void SequentialReader::openText(const QString& text) {
    close();
    m_text = text;
    m_open = true;
}

void SequentialReader::openBytes(const QByteArray& bytes) {
    close();
    m_bytes = bytes;
    m_isBytes = true;
    m_open = true;
}

void SequentialReader::close() {
    m_text.clear();
    m_bytes.clear();
    m_isBytes = false;
    m_pos = 0;
    m_open = false;
}

QString SequentialReader::textOf(qsizetype start, qsizetype length) const {
    // Read through constant views: the text may be shared with its reader's caller, and a
    // writable access would copy it whole.
    if (m_isBytes) return AnsiCodepage::decode(QByteArrayView(m_bytes).sliced(start, length));
    return length == m_text.size() ? m_text : QStringView(m_text).sliced(start, length).toString();
}

bool SequentialReader::atEndOfItems() const {
    return m_isBytes ? skipToItem(QByteArrayView(m_bytes), m_pos) >= size()
                     : skipToItem(QStringView(m_text), m_pos) >= size();
}

bool SequentialReader::readItem(QString& item) {
    return nextItem(&item);
}

bool SequentialReader::skipItem() {
    return nextItem(nullptr);
}

bool SequentialReader::nextItem(QString* item) {
    const std::optional<Span> span = !m_open     ? std::nullopt
                                     : m_isBytes ? findItem(QByteArrayView(m_bytes), m_pos)
                                                 : findItem(QStringView(m_text), m_pos);
    if (!span) {
        m_pos = size();
        return false;
    }
    if (item != nullptr) *item = textOf(span->start, span->length);
    m_pos = span->next;
    return true;
}

bool SequentialReader::readLine(QString& line) {
    if (!m_open || m_pos >= size()) return false;
    const Span span =
        m_isBytes ? findLine(QByteArrayView(m_bytes), m_pos) : findLine(QStringView(m_text), m_pos);
    line = textOf(span.start, span.length);
    m_pos = span.next;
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
