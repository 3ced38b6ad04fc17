/*
 * Sets up the source of one picture load and fetches a file's content on demand. Both constructors
 * settle the icon choice and copy the first bytes into m_head, so recognising a format needs no
 * full read.
 */
#include "graphics/ImageLoad.h"

#include "graphics/ByteView.h"

#include <QFile>

#include <algorithm>

namespace korvane {

namespace {

ImageLoad::IconChoice settled(ImageLoad::IconChoice icon) {
    icon.width = std::max(icon.width, 0);
    icon.height = std::max(icon.height, 0);
    if (icon.bitDepth < 0 || icon.bitDepth > 32) icon.bitDepth = 32;
    return icon;
}

} // namespace

// The length is fixed here and does not follow later changes of the file.
ImageLoad::ImageLoad(QFile& file, const QString& fileName, IconChoice icon)
    : m_file(&file), m_fileName(fileName), m_length(int32_t(file.size())), m_icon(settled(icon)) {
    // A failed seek leaves the head empty.
    if (file.seek(0)) m_head = file.read(kHeadBytes);
}

ImageLoad::ImageLoad(const QByteArray& bytes, int32_t start, int32_t length, IconChoice icon)
    : m_bytes(bytes), m_start(start), m_length(length), m_bytesRead(true), m_icon(settled(icon)) {
    m_head = m_bytes.mid(start, std::min(length, kHeadBytes));
}

const QByteArray& ImageLoad::bytes() {
    if (!m_bytesRead) {
        // Reading the head, or a reader using the file, has moved the position.
        m_file->seek(0);
        // A file that changed size since it was opened fails the readers' range checks.
        m_bytes = m_file->readAll();
        m_bytesRead = true;
    }
    return m_bytes;
}

ByteView ImageLoad::head() const {
    return ByteView(reinterpret_cast<const uint8_t*>(m_head.constData()), size_t(m_head.size()));
}

} // namespace korvane
