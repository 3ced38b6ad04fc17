// A page's z-order file ("cmdID1ID0" a line), applied to a page that has a few elements of each
// kind: lines name kinds, indices and positions freely, and bad lines are passed over.
#include "FuzzApplication.h"
#include "FuzzWorkspace.h"
#include "core/PathResolver.h"
#include "loader/PageZOrder.h"
#include "loader/ZOrderFile.h"
#include "runtime/PageSurface.h"
#include "storage/ArchiveFile.h"
#include "toolkit/ControlArray.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

korvane::PageSurface& surface() {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    fuzz::FuzzWorkspace::instance();
    static PageSurface* window = [] {
        auto* created = new PageSurface;
        created->appFolder.setText(PathResolver::applicationFolderWithSeparator());
        created->pageNumber.setText(QStringLiteral("1"));
        for (const ZOrderCode& code : zOrderCodes())
            if (AnyControlArray* array = created->controlArray(QString::fromUtf16(code.arrayName)))
                for (int i = 1; i <= 3; ++i)
                    array->load(i);
        return created;
    }();
    return *window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    PageSurface& window = surface();
    const auto& workspace = fuzz::FuzzWorkspace::instance();
    // The file reaches the page as the archive member "1psnt.xmz".
    const QString member = workspace.writeFile(QStringLiteral("1psnt.xmz"), data, size);
    const QString archivePath = workspace.folder() + QStringLiteral("/app/Korvane.dat");
    QFile::remove(archivePath);
    ArchiveFile archive;
    archive.setFileName(archivePath);
    if (!archive.CreateArchive() || !archive.AddFile(member) || !archive.UpdateHeader())
        std::abort();
    archive.CloseArchive();
    if (!window.storage.OpenProjectArchive()) std::abort();
    PageZOrder::apply(window);
    workspace.clearExtractions();

    // The line rule on its own: the parts come from the line.
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const ZOrderStep step = ZOrderStep::parse(text);
    if (step.code.size() > text.size()) std::abort();
    findZOrderCode(step.code);
    return 0;
}
