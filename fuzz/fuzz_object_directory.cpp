// The object directory "name.nme" ("page#type#index#name" a line) and the look-up by which
// actions find an object of the current page by its author's name.
#include "FuzzApplication.h"
#include "FuzzWorkspace.h"
#include "actions/PageObjectLookup.h"
#include "runtime/PageSurface.h"
#include "storage/ListFileReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    const QString path =
        fuzz::FuzzWorkspace::instance().writeFile(QStringLiteral("name.nme"), data, size);
    static PageSurface* window = new PageSurface;
    ListFileReader::LoadLineListFile(path, window->objectDirectory);
    const QStringList entries = window->objectDirectory.items();
    for (int i = 0; i < std::min<int>(int(entries.size()), 64); ++i) {
        const QStringList parts = entries.at(i).split(u'#');
        // The entry's own page, so that its type and name are compared.
        window->pageNumber.setText(parts.value(0));
        const auto found = PageObjectLookup::find(*window, parts.value(1), parts.value(3));
        if (found && *found < -1) std::abort();
    }
    return 0;
}
