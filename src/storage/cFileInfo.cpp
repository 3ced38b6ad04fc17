/*
 * Stores a file length given as text; a failed conversion leaves the old length.
 */
#include "storage/cFileInfo.h"

#include "platform/Conversions.h"

namespace korvane {

bool cFileInfo::setFileLength(const QString& text)
{
    const auto value = conv::toLong(text);
    if (!value)
        return false;
    m_length = *value;
    return true;
}

} // namespace korvane
