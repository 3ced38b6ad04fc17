#pragma once

#include "controls/text/RtfWord.h"

#include <QColor>

#include <vector>

namespace korvane {

// The colour table of a rich-text document. Each entry ends with a semicolon; one without colour
// words is the automatic colour. It holds at most RtfReader::kMaxTableEntries colours.
class RtfColourTable {
  public:
    // The table's group starts: no entry is under way.
    void start() { m_pending = false; }
    // A red, green or blue word of the entry under way, bounded to 0-255.
    void set(RtfWord component, int value);
    // The entry ends; false when the table is full, which leaves it as it was.
    bool endEntry();
    // The colour of an index; invalid for 0 (the automatic colour), for an index the table does
    // not hold, and for an automatic entry.
    QColor at(int index) const {
        return index > 0 && index < int(m_colours.size()) ? m_colours[size_t(index)] : QColor();
    }

  private:
    std::vector<QColor> m_colours;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_pending = false;
};

} // namespace korvane
