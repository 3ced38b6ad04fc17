// The page names file of the data folder ("name" and the page number after a separator, a line
// each) and the look-up that turns a page name of a jump into a page number.
#include "FuzzApplication.h"
#include "FuzzWorkspace.h"
#include "actions/NavigationCommands.h"
#include "core/PathResolver.h"
#include "loader/PageNames.h"
#include "runtime/PageSurface.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    const auto& workspace = fuzz::FuzzWorkspace::instance();
    workspace.writeFile(QStringLiteral("app/Data/pageslist.pge"), data, size);
    static PageSurface* window = new PageSurface;
    window->appFolder.setText(PathResolver::applicationFolderWithSeparator());
    PageNames::loadPageNames(*window);
    const QStringList names = window->pageNames.items();
    for (int i = 0; i < std::min<int>(int(names.size()), 64); ++i) {
        // The name part of each line, and the line itself, as a jump would give them.
        NavigationCommands::pageNumberOf(*window,
                                         names.at(i).section(QStringLiteral("*#qk#*"), 0, 0));
        NavigationCommands::pageNumberOf(*window, names.at(i));
    }
    NavigationCommands::pageNumberOf(*window, QString());
    return 0;
}
