#include "controls/text/DocumentHeightBound.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// The widest character and the line height of each character format of a document, measured
// once each: a document of megabytes has few formats and many fragments.
class FontSizes {
  public:
    struct Sizes {
        qreal widest = 1;
        qreal line = 1;
    };

    explicit FontSizes(const QTextDocument& document) : m_formats(document.allFormats()) {}

    const Sizes& of(int formatIndex) {
        auto found = m_sizes.constFind(formatIndex);
        if (found != m_sizes.constEnd()) return *found;
        Sizes sizes;
        if (formatIndex >= 0 && formatIndex < m_formats.size()) {
            const QFontMetricsF metrics(m_formats.at(formatIndex).toCharFormat().font());
            sizes.widest = std::max({metrics.maxWidth(), metrics.averageCharWidth(), qreal(1)});
            sizes.line = std::max(metrics.lineSpacing(), qreal(1));
        }
        return *m_sizes.insert(formatIndex, sizes);
    }

  private:
    const QList<QTextFormat> m_formats;
    QHash<int, Sizes> m_sizes;
};

// The height a paragraph may take in lines `textWidth` pixels wide, from above.
qreal reckonedBlock(const QTextBlock& block, qreal textWidth, FontSizes& fonts) {
    qreal width = 0;
    qreal line = fonts.of(block.charFormatIndex()).line;
    qreal pictures = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            pictures += std::max(format.toImageFormat().height(), qreal(0));
            continue;
        }
        const FontSizes::Sizes& sizes = fonts.of(fragment.charFormatIndex());
        width += qreal(fragment.length()) * sizes.widest;
        line = std::max(line, sizes.line);
    }
    const qreal lines = std::max(qreal(1), std::ceil(width / textWidth));
    const QTextBlockFormat format = block.blockFormat();
    return lines * line + pictures + std::max(format.topMargin(), qreal(0)) +
           std::max(format.bottomMargin(), qreal(0));
}

struct Reckoning {
    // The first paragraph whose bottom may lie past the bound; invalid when none does.
    QTextBlock past;
    qreal height = 0;
};

// The document's height in lines `textWidth` pixels wide, from above, up to the first paragraph
// past the bound or of all of it.
Reckoning reckon(const QTextDocument& document, qreal textWidth, bool wholly) {
    FontSizes fonts(document);
    const qreal width = std::max(textWidth, qreal(1));
    Reckoning reckoning;
    reckoning.height = 2 * document.documentMargin();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        reckoning.height += reckonedBlock(block, width, fonts);
        if (reckoning.height <= DocumentHeightBound::kMaxPixels || reckoning.past.isValid())
            continue;
        reckoning.past = block;
        if (!wholly) break;
    }
    return reckoning;
}

} // namespace

qreal DocumentHeightBound::reckoned(const QTextDocument& document, qreal textWidth) {
    return reckon(document, textWidth, true).height;
}

bool DocumentHeightBound::apply(QTextDocument& document, qreal textWidth) {
    const QTextBlock past = reckon(document, textWidth, false).past;
    if (!past.isValid()) return false;
    QTextCursor cursor(&document);
    cursor.setPosition(past.position());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

} // namespace korvane
