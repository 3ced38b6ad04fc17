/*
 * Cuts the input into pieces at m_pos, which moves forward only. Names, runs and binary data are
 * views into the input, so its bytes must outlive both the scanner and the views.
 */
#include "controls/text/RtfScanner.h"

#include <algorithm>

namespace korvane {

RtfScanner::ControlWord RtfScanner::controlWord() {
    ControlWord word;
    const qsizetype start = m_pos;
    while (m_pos < m_size && m_pos - start < kMaxLetters && isLetter(m_data[m_pos]))
        ++m_pos;
    word.name = std::string_view(m_data + start, size_t(m_pos - start));
    long long parameter = 0;
    bool negative = false;
    if (m_pos < m_size && m_data[m_pos] == '-') {
        negative = true;
        ++m_pos;
    }
    int digits = 0;
    while (m_pos < m_size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
        // Further digits than 32 bits hold are read and dropped.
        if (digits < 10) parameter = parameter * 10 + (m_data[m_pos] - '0');
        ++digits;
        ++m_pos;
        word.hasParameter = true;
    }
    // Ten digits fit in a long long, so the value is cut only here: 4294967296 becomes 2147483647.
    // Negating after the cut cannot overflow an int.
    if (parameter > 0x7FFFFFFF) parameter = 0x7FFFFFFF;
    if (negative) parameter = -parameter;
    word.parameter = int(parameter);
    // Only one space belongs to the word; a second one stays in the input as text.
    if (m_pos < m_size && m_data[m_pos] == ' ') ++m_pos;
    return word;
}

int RtfScanner::hexByte() {
    int value = 0;
    int read = 0;
    while (read < 2 && m_pos < m_size) {
        const int v = hexDigit(m_data[m_pos]);
        if (v < 0) break;
        value = value * 16 + v;
        ++m_pos;
        ++read;
    }
    return read == 0 ? -1 : value;
}

std::string_view RtfScanner::plainRun() {
    const qsizetype start = m_pos;
    // The first byte is taken unchecked, so even a group mark here advances the scan; the caller
    // must make sure the input is not at its end.
    qsizetype end = m_pos + 1;
    while (end < m_size && !endsPlainRun(m_data[end]))
        ++end;
    m_pos = end;
    return std::string_view(m_data + start, size_t(end - start));
}

std::string_view RtfScanner::take(int length) {
    // A negative length counts as zero, and the limit is the bytes left, so no sum of position and
    // length can overflow.
    const qsizetype count = std::min<qsizetype>(std::max(length, 0), m_size - m_pos);
    const std::string_view bytes(m_data + m_pos, size_t(count));
    m_pos += count;
    return bytes;
}

} // namespace korvane
