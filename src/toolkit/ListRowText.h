#pragma once

#include "toolkit/ShownText.h"

#include <QString>

namespace korvane {

// The text a row of a list shows. A row is never wider than a control (Twips::kMaxSide pixels)
// and every character takes at least a pixel, so a row shows at most kMaxChars characters; a
// longer text is cut to that before a list measures or draws it. One huge item of a list file
// then costs no more than reading it, where laying out its whole text took minutes. Only what is
// shown is cut: an item's script and the list's count (16-bit, as every list keeps it) are the
// readers' own.
class ListRowText {
  public:
    static constexpr int kMaxChars = int(ShownText::kMaxLineChars);

    // The text as a row shows it: at most kMaxChars characters, never half a surrogate pair.
    static QString shown(const QString& text);
};

} // namespace korvane
