/*
 * Serves reads of file spans from a short list of open files shared by the whole process. A read
 * clips its range to the span, finds or opens the file under one lock, moves it to the front and
 * reads from there. The list is thus ordered by use, and its last entry is the one to close.
 */
#include "core/OpenFileCache.h"

#include "core/BinaryFile.h"

#include <algorithm>
#include <list>
#include <mutex>

namespace korvane {

namespace {

struct OpenFile {
    QString nativePath;
    uint64_t device;
    uint64_t inode;
    BinaryFile file;
};

struct Cache {
    std::mutex lock;
    std::list<OpenFile> files; // the file read last first
};

Cache& cache() {
    static Cache instance;
    return instance;
}

} // namespace

QByteArray OpenFileCache::read(const FileSpan& span, int64_t from, int64_t count) {
    if (span.isNull() || from < 0 || count <= 0 || from >= span.length) return {};
    // With a length of 100, a read of 20 bytes from 90 is cut to 10.
    count = std::min(count, span.length - from);
    Cache& c = cache();
    // Held through the read as well, or another thread could close the file or put a different one
    // in front.
    const std::lock_guard<std::mutex> hold(c.lock);
    auto found = std::find_if(c.files.begin(), c.files.end(), [&](const OpenFile& open) {
        return open.nativePath == span.nativePath && open.device == span.device &&
               open.inode == span.inode;
    });
    if (found == c.files.end()) {
        BinaryFile file;
        if (!file.open(span.nativePath, BinaryFile::Mode::ReadOnly)) return {};
        const BinaryFile::Stamp stamp = file.stamp();
        // The name now belongs to another file: what it holds is not what was read before.
        if (stamp.device != span.device || stamp.inode != span.inode) return {};
        // Reads jump from frame to frame: the system reads only what is asked for.
        file.adviseRandomAccess();
        if (int(c.files.size()) >= kMaxFiles) c.files.pop_back();
        c.files.push_front({span.nativePath, span.device, span.inode, std::move(file)});
    } else if (found != c.files.begin()) {
        // Moves the entry without copying or reopening the file.
        c.files.splice(c.files.begin(), c.files, found);
    }
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    const int64_t got = c.files.front().file.readAt(span.offset + from, bytes.data(), count);
    // A failed read counts as 0 bytes, and a short one loses the tail that was never filled.
    bytes.truncate(qsizetype(std::max<int64_t>(0, got)));
    return bytes;
}

int OpenFileCache::openFiles() {
    Cache& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    return int(c.files.size());
}

void OpenFileCache::closeAll() {
    Cache& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    c.files.clear();
}

} // namespace korvane
