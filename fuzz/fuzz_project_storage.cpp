// The archives the runtime reads through its storage: the project archive "Korvane.dat", a
// button picture pack and a resource pack named by a pack reference, all made of the same bytes.
// Every listed member can be asked for by name; a member that cannot be extracted gives the
// "missing" answer or a path, never a crash, and nothing is written outside the extraction
// folder.
#include "FuzzWorkspace.h"
#include "core/ExtractionFolder.h"
#include "storage/ArchiveFile.h"
#include "storage/ProjectStorage.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Asks for each listed name (at most a few hundred, so that one input stays quick).
template <class Extract> void extractListed(const korvane::ListModel& list, Extract extract) {
    const int count = std::min(list.ListCount(), 256);
    for (int i = 0; i < count; ++i) {
        const QString path = extract(list.items().at(i));
        if (!path.isEmpty() && path != korvane::ProjectStorage::kMissingMember &&
            !path.startsWith(korvane::ExtractionFolder::path()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const auto& workspace = fuzz::FuzzWorkspace::instance();
    const QString project = workspace.writeFile(QStringLiteral("app/Korvane.dat"), data, size);
    workspace.writeFile(QStringLiteral("app/pack.res"), data, size);

    ProjectStorage storage;
    if (storage.OpenProjectArchive()) {
        storage.listAllProjectMembers();
        if (storage.pageFiles.ListCount() > storage.projectMembers.ListCount()) std::abort();
        extractListed(storage.projectMembers,
                      [&](const QString& name) { return storage.extractProjectMember(name); });
        storage.extractProjectMember(QStringLiteral("sys1 .esr"));
    }
    storage.OpenButtonPack(project);
    extractListed(storage.buttonPackMembers,
                  [&](const QString& name) { return storage.extractButtonPackMember(name); });
    for (const char* look : {"normal.png", "over.png", "down.png"})
        storage.extractButtonPackMember(QString::fromLatin1(look));
    if (storage.OpenResourcePack(QStringLiteral("pack.res"))) {
        extractListed(storage.resourcePackMembers, [&](const QString& name) {
            return storage.extractPackReference(QStringLiteral("UPX#pack.resUPX#") + name);
        });
    }
    workspace.clearExtractions();
    return 0;
}
