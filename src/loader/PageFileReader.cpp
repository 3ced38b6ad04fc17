#include "loader/PageFileReader.h"

namespace korvane {

bool PageFileReader::next(PageObjectRecord& record) {
    PageObjectRecord read;
    for (QString& field : read.fields) {
        if (!m_reader.readItem(field)) return false;
    }
    record = std::move(read);
    return true;
}

} // namespace korvane
