/*
 * Resolves an object's type code and name to its element index by asking the directory index for
 * the entry's place, then cutting that entry into its four fields.
 */
#include "actions/PageObjectLookup.h"

#include "core/Conversions.h"
#include "runtime/ObjectDirectoryIndex.h"
#include "runtime/PageSurface.h"

#include <array>

namespace korvane {

std::optional<int> PageObjectLookup::find(PageSurface& window, QStringView typeCode,
                                          QStringView name) {
    window.startAfterFirstPaint.runNow();
    const int place = window.objectDirectoryIndex.find(window.pageNumber.Text(), typeCode, name);
    std::array<QStringView, 4> fields;
    if (place < 0 ||
        !ObjectDirectoryIndex::cutEntry(window.objectDirectory.items().at(place), fields))
        return std::nullopt;
    // A negative index also becomes -1, so callers see one value for every unusable index.
    const auto index = conv::toLong(fields[2]);
    return index && *index >= 0 ? int(*index) : -1;
}

} // namespace korvane
