/*
 * Turns table words into structure steps, with m_inRow telling whether a row must be started
 * first. A row's end leaves m_tableOpen set, so that the next text to arrive decides between
 * another row and the table's end.
 */
#include "controls/text/RtfTableReader.h"

#include "controls/text/RtfDocumentBuilder.h"

namespace korvane {

std::optional<RtfTableReader::Steps> RtfTableReader::word(RtfWord word, int parameter,
                                                          bool& inTableParagraph) {
    switch (word) {
    case RtfWord::RowDefaults:
        // Only this word resets the definition; a row that comes without it keeps the edges and
        // borders of the one before.
        m_row = RtfRowDefinition{};
        m_borderSide = false;
        return Steps{};
    case RtfWord::CellEdge:
        // Edges past the column limit are dropped, which bounds the list whatever the input holds.
        if (int(m_row.cellEdges.size()) < RtfDocumentBuilder::kMaxColumns)
            m_row.cellEdges.push_back(parameter);
        m_borderSide = false;
        return Steps{};
    case RtfWord::RowGap:
        m_row.halfGap = parameter;
        return Steps{};
    case RtfWord::RowLeft:
        m_row.left = parameter;
        return Steps{};
    case RtfWord::BorderSide:
        m_borderSide = true;
        return Steps{};
    case RtfWord::BorderStyle:
        // A style counts only after a side was named since the last cell edge or reset; one such
        // side gives the whole row borders.
        if (m_borderSide) m_row.borders = true;
        return Steps{};
    case RtfWord::BorderNone:
        return Steps{};
    case RtfWord::InTable:
        inTableParagraph = true;
        return m_inRow ? Steps{} : Steps{startRow()};
    case RtfWord::CellEnd:
        if (m_inRow) return Steps{RtfTableStep::CellEnd};
        return Steps{startRow(), RtfTableStep::CellEnd};
    case RtfWord::RowEnd:
        if (!m_inRow) return Steps{};
        m_inRow = false;
        return Steps{RtfTableStep::RowEnd};
    default:
        return std::nullopt;
    }
}

} // namespace korvane
