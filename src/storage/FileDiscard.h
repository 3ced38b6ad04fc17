#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace korvane {

// Files the program has done with, removed on a thread of their own: removing a file waits on
// the disc (freeing a large file's blocks, a journal that a busy disc holds up), for a second
// and more, and the window's thread must not wait on it. A file handed over is first renamed, on
// the caller's thread, to a hidden name that no archive member can have (it holds a colon) and
// that no later call uses, in the same folder, so that its old name is free at once for the next
// file written there; the removal thread then takes that name away. A folder's deletion that
// lists its hidden files takes what is still waiting as well.
class FileDiscard {
  public:
    // What the removal thread does with each renamed file's native path.
    using Remover = std::function<void(const QByteArray& nativePath)>;

    // An empty remover unlinks.
    explicit FileDiscard(Remover remover = {});
    // Removes what is still waiting, then ends the thread.
    ~FileDiscard();
    FileDiscard(const FileDiscard&) = delete;
    FileDiscard& operator=(const FileDiscard&) = delete;

    // The program's own, never destroyed: the program's end does not wait for the disc, and the
    // extraction folder's deletion at exit takes what is left.
    static FileDiscard& shared();

    // Takes the file at `path` out of the way and has it removed; nothing when there is none.
    // Where it cannot be renamed it is removed here, so that it is gone from its name on return
    // in every case.
    void discard(const QString& path);

  private:
    void run();

    Remover m_remover;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_waiting;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace korvane
