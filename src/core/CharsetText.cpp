/*
 * Moves text between the system code page and the code page of a font's character set by way of
 * the raw bytes. codepageOf picks the font's page, asShown encodes with the system page and
 * decodes with the font's, and asWritten takes the same two steps backwards. Both return the text
 * unchanged when there is no second page or the two pages have the same name.
 */
#include "core/CharsetText.h"

#include "core/AnsiCodepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace korvane::CharsetText {

QByteArray codepageOf(int charset) {
    switch (charset) {
    case 128:
        return QByteArrayLiteral("Shift_JIS");
    case 129:
        return QByteArrayLiteral("windows-949");
    case 134:
        return QByteArrayLiteral("GBK");
    case 136:
        return QByteArrayLiteral("Big5");
    case 161:
        return QByteArrayLiteral("windows-1253");
    case 162:
        return QByteArrayLiteral("windows-1254");
    case 177:
        return QByteArrayLiteral("windows-1255");
    case 178:
        return QByteArrayLiteral("windows-1256");
    case 186:
        return QByteArrayLiteral("windows-1257");
    case 204:
        return QByteArrayLiteral("windows-1251");
    case 222:
        return QByteArrayLiteral("windows-874");
    case 238:
        return QByteArrayLiteral("windows-1250");
    default:
        return {};
    }
}

QString asShown(const QString& text, int charset) {
    const QByteArray codepage = codepageOf(charset);
    if (codepage.isEmpty() || text.isEmpty() || codepage == AnsiCodepage::name()) return text;
    QStringDecoder decoder(codepage.constData());
    // A code page this system cannot convert leaves the text as it was read.
    if (!decoder.isValid()) return text;
    // With a windows-1252 system page and character set 204, "Ï" becomes the byte 0xCF, which
    // windows-1251 reads as "П".
    return decoder.decode(AnsiCodepage::encode(text));
}

QString asWritten(const QString& shown, int charset) {
    const QByteArray codepage = codepageOf(charset);
    if (codepage.isEmpty() || shown.isEmpty() || codepage == AnsiCodepage::name()) return shown;
    QStringEncoder encoder(codepage.constData());
    if (!encoder.isValid()) return shown;
    // A character that the font's page lacks has no byte here, so it does not survive the way
    // back.
    const QByteArray bytes = encoder.encode(shown);
    return AnsiCodepage::decode(bytes);
}

} // namespace korvane::CharsetText
