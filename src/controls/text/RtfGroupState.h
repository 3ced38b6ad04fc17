#pragma once

#include <Qt>

namespace korvane {

// The character formatting and destination of one group of a rich-text document; a group starts
// as a copy of the group around it.
struct RtfGroupState {
    // What a group's content is. An embedded object's group is not text, except for its result:
    // the picture (or text) that shows the object where the document is read without it.
    enum class Destination { Text, Skip, FontTable, ColourTable, Picture, Object };

    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false; // text a reader is not shown, nor given when copying
    int foreground = 0;  // colour table index; 0 is the automatic colour
    int background = 0;
    int font = -1;
    int halfPoints = 24;
    int skipAfterUnicode = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool inTable = false; // the paragraph belongs to a table row

    bool operator==(const RtfGroupState&) const = default;
};

} // namespace korvane
