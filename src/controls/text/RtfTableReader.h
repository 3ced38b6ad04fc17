#pragma once

#include "controls/text/RtfTextBatch.h"
#include "controls/text/RtfWord.h"

#include <optional>

namespace korvane {

// Reads the words that shape a rich-text document's tables: the definition of a row (its cells'
// right edges, its left edge, the space inside its cells, their borders), the ends of cells and
// rows, and the mark of a paragraph inside a table. It tells the steps of the table's structure
// that the text takes; the reader hands the text over with them.
class RtfTableReader {
  public:
    // The steps a word takes, in their order: at most two, as a cell that ends before any row
    // began starts a row first.
    struct Steps {
        RtfTableStep first = RtfTableStep::None;
        RtfTableStep second = RtfTableStep::None;
    };

    // The steps of a word that shapes tables; nothing for any other word. A paragraph's mark of
    // a table ("\intbl") sets `inTableParagraph`.
    std::optional<Steps> word(RtfWord word, int parameter, bool& inTableParagraph);

    // The step that text arriving takes: text between the rows of a table either starts the
    // next row (inside a table paragraph) or ends the table.
    RtfTableStep textArrives(bool inTableParagraph) {
        if (!m_tableOpen || m_inRow) return RtfTableStep::None;
        if (inTableParagraph) return startRow();
        m_tableOpen = false;
        return RtfTableStep::TableEnd;
    }

    // The row being defined, which a step that starts or ends a row carries.
    const RtfRowDefinition& row() const { return m_row; }

  private:
    RtfTableStep startRow() {
        m_inRow = true;
        m_tableOpen = true;
        return RtfTableStep::RowStart;
    }

    // The row being defined, whether a row's cells are being read, whether a table goes on
    // after the last row read, and whether a border word names a side.
    RtfRowDefinition m_row;
    bool m_inRow = false;
    bool m_tableOpen = false;
    bool m_borderSide = false;
};

} // namespace korvane
