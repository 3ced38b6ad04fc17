#pragma once

#include "controls/text/RtfFontTable.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <utility>
#include <vector>

namespace korvane {

// Turns the bytes of a rich-text document into characters, in the code page of the text at hand:
// its font's character set where that names one, else the document's code page ("\ansicpg"),
// else the system's.
class RtfTextDecoder {
  public:
    // Takes the document's code page, when there is a decoder for it.
    void setDocumentCodePage(int codePage);
    int documentCodePage() const { return m_documentCodePage; }

    // The font of the text at hand, the font table or the document's code page has changed.
    void forgetCodePage() { m_codePageKnown = false; }
    // The code page of the text at hand in the given font, found again only after
    // forgetCodePage.
    int codePage(const RtfFontTable& fonts, int font) {
        return m_codePageKnown ? m_codePage : findCodePage(fonts, font);
    }
    // Whether that code page reads every byte below 0x80 as that ASCII character.
    bool keepsAscii(const RtfFontTable& fonts, int font) {
        codePage(fonts, font);
        return m_keepsAscii;
    }

    // The bytes in a code page; 0, or a code page without a decoder, is the system's.
    QString decode(const QByteArray& bytes, int codePage);

  private:
    int findCodePage(const RtfFontTable& fonts, int font);
    bool keepsAsciiIn(int codePage);
    // The decoder's name of a code page.
    static QByteArray codecName(int codePage);

    int m_documentCodePage = 0;
    bool m_codePageKnown = false;
    int m_codePage = 0;
    bool m_keepsAscii = false;
    std::vector<std::pair<int, bool>> m_asciiPages;
    // One decoder is kept for the code page in use: making one is far dearer than decoding.
    int m_decoderPage = -1;
    QStringDecoder m_decoder;
};

} // namespace korvane
