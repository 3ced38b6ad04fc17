/*
 * Maps a bracketed folder name to a path by searching a fixed table of names paired with
 * SpecialFolders getters. Only the getter of the matching row is called.
 */
#include "services/FolderMacro.h"

#include "services/SpecialFolders.h"

#include <array>
#include <utility>

namespace korvane {

// The table is scanned from the top and the first equal name decides; there is no trimming or case
// folding, so "[desktop]" finds nothing.
QString FolderMacro::resolve(const QString& macro) {
    using Reader = QString (SpecialFolders::*)() const;
    // Built on the first call and then shared. It holds member function pointers, not paths, so no
    // folder is looked up while it is filled.
    static const std::array<std::pair<const char16_t*, Reader>, 21> table = {{
        {u"[Administrative Tools]", &SpecialFolders::AddTools},
        {u"[Application Data]", &SpecialFolders::AppData},
        {u"[Cache]", &SpecialFolders::Cache},
        {u"[Cookies]", &SpecialFolders::Cookies},
        {u"[Desktop]", &SpecialFolders::Desktop},
        {u"[Favorites]", &SpecialFolders::Favorites},
        {u"[Fonts]", &SpecialFolders::Fonts},
        {u"[History]", &SpecialFolders::History},
        {u"[Local Application Data]", &SpecialFolders::LocalAppData},
        {u"[Templates]", &SpecialFolders::Templates},
        {u"[My Pictures]", &SpecialFolders::MyPictures},
        {u"[Network Neighborhood]", &SpecialFolders::NetHood},
        {u"[Personal]", &SpecialFolders::Personal},
        {u"[PrintHood]", &SpecialFolders::PrintHood},
        {u"[Programs]", &SpecialFolders::Programs},
        {u"[Recent]", &SpecialFolders::Recent},
        {u"[Send To]", &SpecialFolders::SendTo},
        {u"[Start Menu]", &SpecialFolders::StartMenu},
        {u"[Startup]", &SpecialFolders::Startup},
        {u"[Download]", &SpecialFolders::download},
        {u"[Temp]", &SpecialFolders::Temp},
    }};
    const SpecialFolders folders;
    for (const auto& [name, read] : table) {
        if (macro == QStringView(name)) return (folders.*read)();
    }
    return QString();
}

} // namespace korvane
