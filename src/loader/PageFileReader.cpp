/*
 * Cuts a flat run of items into records purely by count, so a record that is read or passed over
 * must use up exactly fourteen items.
 */
#include "loader/PageFileReader.h"

#include <algorithm>

namespace korvane {

bool PageFileReader::next(PageObjectRecord& record) {
    // Filled aside, so the caller's record keeps its old content when the file ends midway.
    PageObjectRecord read;
    for (QString& field : read.fields) {
        if (!m_reader.readItem(field)) return false;
    }
    record = std::move(read);
    return true;
}

bool PageFileReader::nextOf(std::initializer_list<QStringView> kinds, PageObjectRecord& record) {
    QString code;
    while (m_reader.readItem(code)) {
        if (std::find(kinds.begin(), kinds.end(), code) == kinds.end()) {
            // The code was item one; thirteen skips reach the next record's code.
            for (int i = 1; i < PageObjectRecord::kFieldCount; ++i)
                if (!m_reader.skipItem()) return false;
            continue;
        }
        PageObjectRecord read;
        read.field(1) = code;
        for (int i = 1; i < PageObjectRecord::kFieldCount; ++i)
            if (!m_reader.readItem(read.fields[size_t(i)])) return false;
        record = std::move(read);
        return true;
    }
    return false;
}

} // namespace korvane
