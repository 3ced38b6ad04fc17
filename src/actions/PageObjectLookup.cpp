#include "actions/PageObjectLookup.h"

#include "core/Conversions.h"
#include "core/PlatformServices.h"
#include "runtime/PageSurface.h"

#include <array>

namespace korvane {

namespace {

// Entries visited between two turns of the event loop: often enough to keep the window
// responsive in a long directory, rarely enough to cost nothing in a short one.
constexpr int kEntriesPerYield = 512;

// The first four "#" fields of an entry; false when it has fewer.
bool cutEntry(QStringView entry, std::array<QStringView, 4>& fields) {
    qsizetype from = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype hash = entry.indexOf(u'#', from);
        if (i < 3 && hash < 0) return false;
        fields[size_t(i)] = entry.mid(from, hash < 0 ? -1 : hash - from);
        from = hash + 1;
        if (hash < 0) break;
    }
    return true;
}

} // namespace

std::optional<int> PageObjectLookup::find(PageSurface& window, QStringView typeCode,
                                          QStringView name) {
    return search(window, typeCode, name, true);
}

std::optional<int> PageObjectLookup::findQuietly(const PageSurface& window, QStringView typeCode,
                                                 QStringView name) {
    return search(window, typeCode, name, false);
}

std::optional<int> PageObjectLookup::search(const PageSurface& window, QStringView typeCode,
                                            QStringView name, bool yield) {
    const int count = window.objectDirectory.ListCount();
    std::array<QStringView, 4> fields;
    for (int i = 0; i < count; ++i) {
        // The list may have changed during a yield; an entry that is gone ends the search.
        const QStringList& items = window.objectDirectory.items();
        if (i >= items.size()) break;
        if (cutEntry(items.at(i), fields) && fields[1] == typeCode && fields[3] == name &&
            fields[0] == window.pageNumber.Text()) {
            const auto index = conv::toLong(fields[2]);
            return index && *index >= 0 ? int(*index) : -1;
        }
        if (yield && (i + 1) % kEntriesPerYield == 0) PlatformServices::current().doEvents();
    }
    return std::nullopt;
}

} // namespace korvane
