#pragma once

#include "windows/MediaChooserHost.h"

#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;

namespace korvane {

template <class W> class SingleWindow;

class FileListBox;

// Lets the user pick any sound or movie file of the machine and plays it as the page movie over
// the page's movie area: a drive list, a folder list, a file list and three filters. A double
// click on a file plays it and closes the window. One instance at a time.
class MediaChooserWindow : public QWidget {
    Q_OBJECT
  public:
    static const QString kSoundPattern;
    static const QString kMoviePattern;
    static const QString kAllPattern;

    static MediaChooserWindow& instance();
    static bool isLoaded();
    static void unloadIfLoaded();

    void setHost(MediaChooserHost host) { m_host = std::move(host); }

    // The chosen drive's root: the folder list moves to it.
    void setDrive(const QString& root);
    // The folder list moves to the folder and the file list follows; a folder that cannot be
    // read is refused and both stay.
    bool setFolder(const QString& folder);
    QString folder() const;
    FileListBox& fileList() { return *m_files; }
    QListWidget& folderList() { return *m_folders; }
    QComboBox& driveList() { return *m_drives; }
    QPushButton& filterButton(int index);

    // Plays the file of the file list as the page movie and closes the window.
    void pickFile(const QString& name);
    // The picked file's path: the folder and the name, with one separator between them.
    static QString pickedPath(const QString& folder, const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class SingleWindow<MediaChooserWindow>;
    MediaChooserWindow();
    void fillFolders();

    MediaChooserHost m_host;
    QComboBox* m_drives;
    QListWidget* m_folders;
    FileListBox* m_files;
    QPushButton* m_filters[3];
};

} // namespace korvane
