/*
 * Converts first and assigns afterwards, so a text without a number changes nothing.
 */
#include "storage/ArchiveEntryInfo.h"

#include "core/Conversions.h"

namespace korvane {

bool ArchiveEntryInfo::setFileLength(const QString& text) {
    const auto value = conv::toLong(text);
    if (!value) return false;
    m_length = *value;
    return true;
}

} // namespace korvane
