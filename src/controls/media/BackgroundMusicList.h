#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// The background music's playlist: the music files of one folder, played in turn and from the
// first again after the last.
class BackgroundMusicList {
  public:
    static const QString kPattern;

    // Lists the folder's music files (sorted by name without regard to case); the selection
    // goes to the first file.
    void setFolder(const QString& folder);
    const QString& folder() const { return m_folder; }
    const QStringList& files() const { return m_files; }
    int selected() const { return m_selected; }

    // The selected file's path, "" when the list is empty.
    QString current() const;
    // The path of the first file, selecting it; "" when the list is empty.
    QString first();
    // After the current file ended: selects the next file (the first after the last) and
    // returns its path. "" when the list is empty, so that an end without files stops the music
    // instead of asking for the next file again and again.
    QString next();

  private:
    QString m_folder;
    QStringList m_files;
    int m_selected = -1;
};

} // namespace korvane
