#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

namespace korvane {

// One copy of a file or a folder into a target folder, planned on the caller's thread and run
// on any thread. The source is copied as an item of the target (a folder with everything under
// it), or, for the contents form, the entries of the source folder go into the target directly.
// Nothing is ever written outside the target folder: every destination is the target joined
// with a path relative to the source, symbolic links of the source are left out, and a
// destination whose folder turns out to lie elsewhere (a link inside the target) fails the copy.
// Each file is written to an unnamed or temporary file and given its name only when it is
// complete, so a cancelled or failed copy leaves no half-written file behind.
class FileCopyJob {
  public:
    enum class Outcome { Completed, Failed, Cancelled };

    FileCopyJob(const QString& source, const QString& targetFolder, bool contentsOnly);

    // Lists what will be copied and where; false (with error()) when the source cannot be read
    // or the target is empty.
    bool plan();
    // The destinations of the plan that already exist, relative to the target folder.
    QStringList existingDestinations() const;
    // Whether existing files are replaced (the default) or kept as they are.
    void setReplaceExisting(bool replace) { m_replace = replace; }

    // Copies the plan; safe to call from a worker thread.
    Outcome run();
    // Asks a running copy to stop after the current block; callable from any thread.
    void cancel() { m_cancelled = true; }

    qint64 totalBytes() const { return m_total; }
    qint64 copiedBytes() const { return m_copied.load(); }
    int fileCount() const;
    const QString& error() const { return m_error; }
    // The destination of the source item itself (the target for the contents form).
    QString destination() const;

  private:
    // The plan lists each folder followed by its own files: a file item belongs to the folder
    // item before it, so the worker opens each folder once and reaches its files by name.
    struct Item {
        QByteArray path;     // folder: its source path; file: its name within the folder
        QByteArray relative; // folder: its destination relative to the target, "" for the target
        bool folder;
        qint64 size;
    };
    struct Folder; // the open source and destination folders of the files being copied
    enum class BlockCopy { Done, Failed, Cancelled };
    bool planFolders(const QByteArray& root, const QByteArray& relative);
    bool openFolder(const Item& item, int targetFd, Folder& folder);
    bool copyFile(const Item& item, const Folder& folder);
    // Copies size bytes (fewer when the source ends sooner) from one open file to the other,
    // counting the bytes and stopping between blocks when cancelled.
    BlockCopy copyBlocks(int from, int to, qint64 size);
    bool fail(const QString& message);

    QString m_source;
    QString m_target;
    bool m_contentsOnly;
    bool m_replace = true;
    std::vector<Item> m_items;
    qint64 m_total = 0;
    std::atomic<qint64> m_copied{0};
    std::atomic<bool> m_cancelled{false};
    QString m_error;
    unsigned m_umask = 0777;  // the process's file mode mask, read when a run starts
    bool m_anonymous = false; // whether unnamed files can be linked in
    int m_openFiles = -1;     // during a run, the process's folder of open files
};

} // namespace korvane
