/*
 * Writes Qt texts to a stream in a readable form. The list printer hands each element to the text
 * printer, so a comma or brace inside an element stays within its quotes.
 */
#include "support/QtTestPrinters.h"

#include <QByteArray>

#include <cstdio>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"';
    for (const char byte : text.toUtf8()) {
        switch (byte) {
        case '"':
            *out << "\\\"";
            break;
        case '\\':
            *out << "\\\\";
            break;
        case '\n':
            *out << "\\n";
            break;
        case '\r':
            *out << "\\r";
            break;
        case '\t':
            *out << "\\t";
            break;
        default:
            // Without the cast, a signed char would make the UTF-8 bytes from 0x80 up negative,
            // and "é" (C3 A9) would come out as two escapes.
            if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
                *out << escaped;
            } else {
                *out << byte;
            }
        }
    }
    *out << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i == 0 ? " " : ", ");
        PrintTo(texts[i], out);
    }
    *out << (texts.isEmpty() ? "}" : " }");
}
