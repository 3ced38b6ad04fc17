#pragma once

#include "services/FileCopyJob.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QFileSystemModel;
class QLabel;
class QProgressBar;
class QTreeView;

namespace korvane {

class PushButton;

// The window that copies files of the presentation to the user's machine. The copy runs on a
// worker thread while the window shows its progress; files the target already has are replaced
// only when the user agrees. The result is reported as it is: "Copy Completed" only when every
// file arrived, otherwise that the copy failed (with the reason) or was cancelled.
//
// Two roads lead here: the user chooses a target folder (and may make a new folder in it) and
// starts the copy, or a caller copies at once into a given folder with copyhdd.
class CopyWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CopyWindow(QWidget* parent = nullptr);
    ~CopyWindow() override;

    // The full path of the file or folder to copy.
    void setSource(const QString& path) { m_source = path; }
    const QString& source() const { return m_source; }
    // The folder the copy goes into; shown on the target line.
    void setTargetFolder(const QString& folder);
    const QString& targetFolder() const { return m_target; }
    QString targetLine() const;

    // Copies source into the folder target and waits for it, showing the progress. A source that
    // is the root of the file system copies its entries rather than itself.
    FileCopyJob::Outcome copyInto(const QString& source, const QString& target);
    // Copies at once, reports the outcome in a message box and closes the window.
    FileCopyJob::Outcome copyhdd(const QString& source, const QString& target);
    // "Start Copy": the source into the chosen folder; nothing when no source is set.
    void startCopy();
    // "New Folder": asks for a name and makes that folder the target.
    void newFolder();
    // Makes a folder of that name in the target and chooses it; false (target unchanged) when
    // the name is empty, is no plain name, or the folder cannot be made.
    bool makeFolder(const QString& name);
    // "Cancel": stops a copy under way, else closes the window.
    void cancel();

    // Asks for the new folder's name; tests put an answer in its place.
    std::function<std::optional<QString>()> askFolderName;
    bool copying() const { return m_job != nullptr; }
    PushButton& startButton() { return *m_start; }
    PushButton& cancelButton() { return *m_cancel; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void report(FileCopyJob::Outcome outcome, const QString& error);

    QString m_source;
    QString m_target;
    QString m_lastError;
    FileCopyJob* m_job = nullptr;
    QFileSystemModel* m_model;
    QTreeView* m_folders;
    QLabel* m_targetLine;
    QLabel* m_status;
    QProgressBar* m_progress;
    PushButton* m_start;
    PushButton* m_cancel;
    PushButton* m_newFolder;
};

} // namespace korvane
