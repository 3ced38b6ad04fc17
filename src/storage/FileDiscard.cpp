#include "storage/FileDiscard.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include <pthread.h>
#include <unistd.h>

namespace korvane {

namespace {

void unlinkFile(const QByteArray& nativePath) {
    ::unlink(nativePath.constData());
}

// A name in the file's own folder that no archive member can have (members never hold a colon)
// and that no other discard, of this process or another, takes.
QByteArray discardedName(const QByteArray& nativePath) {
    static std::atomic<uint64_t> count{0};
    return nativePath.left(nativePath.lastIndexOf('/') + 1) +
           ".discarded:" + QByteArray::number(qint64(getpid())) + ':' + QByteArray::number(++count);
}

} // namespace

FileDiscard::FileDiscard(Remover remover)
    : m_remover(remover ? std::move(remover) : Remover(unlinkFile)) {}

FileDiscard::~FileDiscard() {
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

FileDiscard& FileDiscard::shared() {
    static FileDiscard* const discard = new FileDiscard();
    return *discard;
}

void FileDiscard::discard(const QString& path) {
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = discardedName(from);
    if (std::rename(from.constData(), to.constData()) != 0) {
        if (errno != ENOENT) unlinkFile(from);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(to);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // No thread to be had: the file goes here, as it did before it was handed over.
                m_waiting.pop_back();
                unlinkFile(to);
                return;
            }
        }
    }
    m_wake.notify_one();
}

void FileDiscard::run() {
    pthread_setname_np(pthread_self(), "korvane-discard");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
        if (m_waiting.empty()) return;
        const QByteArray path = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        m_remover(path);
        lock.lock();
    }
}

} // namespace korvane
