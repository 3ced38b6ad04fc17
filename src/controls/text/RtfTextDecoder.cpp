/*
 * Picks the code page for the text at hand and decodes bytes with it, caching the page, its ASCII
 * answer and one decoder. Callers must call forgetCodePage when the font or font table changes, or
 * the old page stays in use.
 */
#include "controls/text/RtfTextDecoder.h"

#include "core/AnsiCodepage.h"

namespace korvane {

void RtfTextDecoder::setDocumentCodePage(int codePage) {
    if (codePage <= 0 || codePage > 65535) return;
    // Made only to test the page: one without a decoder leaves the earlier document page in force.
    const QStringDecoder decoder(codecName(codePage).constData());
    if (decoder.isValid()) {
        m_documentCodePage = codePage;
        m_codePageKnown = false;
    }
}

int RtfTextDecoder::findCodePage(const RtfFontTable& fonts, int font) {
    const RtfFontTable::Font* entry = fonts.find(font);
    m_codePage = entry && entry->codePage != 0 ? entry->codePage : m_documentCodePage;
    m_keepsAscii = keepsAsciiIn(m_codePage);
    m_codePageKnown = true;
    return m_codePage;
}

// Answered once for each code page.
bool RtfTextDecoder::keepsAsciiIn(int codePage) {
    for (const auto& [page, keeps] : m_asciiPages)
        if (page == codePage) return keeps;
    // All 128 ASCII bytes are decoded at once and compared, so a single differing character makes
    // the answer false.
    QByteArray ascii(0x80, '\0');
    for (int i = 0; i < 0x80; ++i)
        ascii[i] = char(i);
    const bool keeps = decode(ascii, codePage) == QLatin1StringView(ascii);
    // Past 64 pages the answer is worked out again each time, which keeps the list short.
    if (m_asciiPages.size() < 64) m_asciiPages.emplace_back(codePage, keeps);
    return keeps;
}

QString RtfTextDecoder::decode(const QByteArray& bytes, int codePage) {
    if (codePage == 0) return AnsiCodepage::decode(bytes);
    if (codePage != m_decoderPage) {
        m_decoder =
            QStringDecoder(codecName(codePage).constData(), QStringConverter::Flag::Stateless);
        // Noted even when no decoder was found, so the failed lookup is not repeated for each
        // piece of text.
        m_decoderPage = codePage;
    }
    if (!m_decoder.isValid()) return AnsiCodepage::decode(bytes);
    return m_decoder.decode(bytes);
}

QByteArray RtfTextDecoder::codecName(int codePage) {
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

} // namespace korvane
