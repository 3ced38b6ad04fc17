#pragma once

#include <QImage>
#include <QString>
#include <QTextCharFormat>

#include <utility>
#include <vector>

namespace korvane {

// A stretch of a document's text in one character format. Positions are the document's.
struct RtfTextRun {
    qsizetype start;
    qsizetype length;
    int format; // index into the formats handed over so far
};

// Consecutive paragraphs in one alignment, from the paragraph that starts at a text position.
struct RtfAlignedBlocks {
    int firstBlock;
    qsizetype start;
    Qt::Alignment alignment;
};

// A table row as the document defines it: the right edges of its cells and its left edge (in
// twips from the margin), the space inside each cell, and whether its cells have borders.
struct RtfRowDefinition {
    std::vector<int> cellEdges;
    int left = 0;
    int halfGap = 0;
    bool borders = false;
};

// What follows the text of a batch in the document's structure.
enum class RtfTableStep {
    None,
    RowStart, // a table row begins (the first starts a table): the text after it is its first
              // cell's
    CellEnd,  // the text before it ends a cell; the text after it is the next cell's
    RowEnd,   // the row's cells are all read
    TableEnd, // the text after it follows the table
};

// The next stretch of a document read: its text, paragraph marks included, the runs that cover
// it, and the character formats that its runs are the first to use.
struct RtfTextBatch {
    QString text;
    std::vector<RtfTextRun> runs;
    std::vector<QTextCharFormat> newFormats;
    // The alignment of the document's first paragraph as far as it was known when the batch was
    // made; the builder gives it to every paragraph it makes, and mends it at the end if a later
    // control word changed it.
    Qt::Alignment opening;
    // Pictures the runs show, by the names their image formats give.
    std::vector<std::pair<QString, QImage>> images;
    RtfTableStep step = RtfTableStep::None;
    RtfRowDefinition row; // for RowStart
};

} // namespace korvane
