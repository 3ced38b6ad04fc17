/*
 * Holds one folder's sorted listing and a selection that wraps around at its end. The listing is
 * read in setFolder alone, so files added afterwards are seen only once it is called again.
 */
#include "controls/media/BackgroundMusicList.h"

#include "core/PathResolver.h"

#include <QDir>

namespace korvane {

const QString BackgroundMusicList::kPattern = QStringLiteral("*.mp3;*.wma;*.wav;*.mid");

void BackgroundMusicList::setFolder(const QString& folder) {
    m_folder = PathResolver::resolve(folder);
    QDir dir(m_folder);
    m_files = dir.entryList(kPattern.split(';'), QDir::Files | QDir::Readable,
                            QDir::Name | QDir::IgnoreCase);
    m_selected = m_files.isEmpty() ? -1 : 0;
}

QString BackgroundMusicList::current() const {
    if (m_selected < 0 || m_selected >= m_files.size()) return {};
    return QDir(m_folder).filePath(m_files.at(m_selected));
}

QString BackgroundMusicList::first() {
    m_selected = m_files.isEmpty() ? -1 : 0;
    return current();
}

QString BackgroundMusicList::next() {
    if (m_files.isEmpty()) return {};
    // With three files the selection runs 0, 1, 2, 0; a single file follows itself.
    m_selected = m_selected + 1 >= m_files.size() ? 0 : m_selected + 1;
    return current();
}

} // namespace korvane
