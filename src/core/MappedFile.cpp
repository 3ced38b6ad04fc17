/*
 * Provides a file's bytes as a mapping or as a copy that was read; m_data tells bytes() which of
 * the two to give.
 */
#include "core/MappedFile.h"

#include "core/LargeBuffer.h"
#include "core/PathResolver.h"

#include <QFileInfo>

namespace korvane {

bool MappedFile::map(const QString& projectPath, qint64 maxBytes) {
    m_file.setFileName(PathResolver::resolve(projectPath));
    const QFileInfo info(m_file.fileName());
    if (!info.isFile() || info.size() > maxBytes || !m_file.open(QIODevice::ReadOnly)) return false;
    m_size = m_file.size();
    // An empty file is a success with nothing to map or read.
    if (m_size == 0) return true;
    if (m_size > kReadUpTo) m_data = m_file.map(0, m_size);
    // Null here means a small file or a failed mapping; both are read instead.
    if (m_data != nullptr) return true;
    auto read = LargeBuffer::read(m_file, m_size);
    if (!read) return false;
    m_read = std::move(*read);
    return true;
}

QByteArray MappedFile::bytes() const {
    if (m_data == nullptr) return m_read;
    return QByteArray::fromRawData(reinterpret_cast<const char*>(m_data), m_size);
}

} // namespace korvane
