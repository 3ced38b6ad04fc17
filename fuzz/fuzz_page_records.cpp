// Page records from a page file, built into a page surface: each record loads its element and
// runs its kind's steps (positions, properties, captions, tips, actions, fonts). A malformed
// record fails its own steps only; the page is cleared after each input as the next page build
// clears it.
#include "FuzzApplication.h"
#include "FuzzWorkspace.h"
#include "core/PathResolver.h"
#include "loader/PageFileReader.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/ControlArray.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdint>

namespace {

korvane::PageSurface& surface() {
    korvane::fuzz::FuzzApplication::ensure();
    korvane::fuzz::FuzzWorkspace::instance();
    static korvane::PageSurface* window = [] {
        auto* created = new korvane::PageSurface;
        created->appFolder.setText(korvane::PathResolver::applicationFolderWithSeparator());
        created->pageNumber.setText(QStringLiteral("1"));
        created->variableList.AddItem(QStringLiteral("name#ver#value"));
        return created;
    }();
    return *window;
}

void clearPage(korvane::PageSurface& window) {
    for (const char16_t* name : korvane::PageSurface::clearingOrder())
        if (korvane::AnyControlArray* array = window.controlArray(QString::fromUtf16(name)))
            array->unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    // Each record builds a widget: a page of a few hundred records says all a longer one would.
    if (size > 64 * 1024) return 0;
    PageSurface& window = surface();
    PageFileReader reader;
    reader.openBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    PageObjectRecord record;
    while (reader.next(record)) {
        record.text() = window.resolveWholeReference(record.text());
        RecordKinds::dispatch(window, record);
    }
    clearPage(window);
    return 0;
}
