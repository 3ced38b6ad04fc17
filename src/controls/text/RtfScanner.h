#pragma once

#include <QByteArray>

#include <string_view>

namespace korvane {

// The syntax of rich text, read a piece at a time: group marks, control words with their
// parameters, control symbols, "\'hh" bytes, binary data and runs of plain text. Every read
// advances or stays at the end, so a reader that reads until the end always ends.
class RtfScanner {
  public:
    // A control word's letters (at most kMaxLetters; further letters are read as text) and its
    // parameter, kept within 32 bits.
    struct ControlWord {
        std::string_view name;
        bool hasParameter = false;
        int parameter = 0;
    };

    static constexpr qsizetype kMaxLetters = 32;

    explicit RtfScanner(const QByteArray& input)
        : m_data(input.constData()), m_size(input.size()) {}

    bool atEnd() const { return m_pos >= m_size; }
    char peek() const { return m_data[m_pos]; }
    char next() { return m_data[m_pos++]; }
    void skip() { ++m_pos; }
    // After a backslash: whether a control word follows (else a control symbol, or the end).
    bool atWord() const { return m_pos < m_size && isLetter(m_data[m_pos]); }

    // The control word at hand, with the space that ends it read too.
    ControlWord controlWord();
    // The byte of up to two hexadecimal digits at hand, after "\'"; -1 without a digit.
    int hexByte();
    // The bytes of plain text from here up to the next group mark, backslash or line end; at
    // least one.
    std::string_view plainRun();
    // Up to `length` bytes of binary data; fewer at the end of the input.
    std::string_view take(int length);

    // The value of a hexadecimal digit; -1 for any other byte.
    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

  private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    // Bytes that end a run of plain text: group marks, control words and line ends.
    static bool endsPlainRun(char c) {
        return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

} // namespace korvane
