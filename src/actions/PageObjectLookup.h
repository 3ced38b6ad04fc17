#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace korvane {

class PageSurface;

// Finds an object of the current page by the name its author gave it, through the object
// directory (entries "page#type#index#name"): the first entry whose page is the current page and
// whose type code and name are equal, all compared exactly. A directory that the start still
// has to read after the first paint is read first.
class PageObjectLookup {
  public:
    // The element index of the first matching entry; -1 when that entry's index is not a whole
    // number (no element has it); no value when nothing matches.
    static std::optional<int> find(PageSurface& window, QStringView typeCode, QStringView name);
};

} // namespace korvane
