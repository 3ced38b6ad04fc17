/*
 * Wraps one POSIX file descriptor, owned by a single object at a time, for reading and writing at
 * explicit offsets. No file position is kept between calls, so every read and write names its
 * place. Calls on a closed file report failure or do nothing. writeFileAtomically stands apart and
 * replaces a whole file by path.
 */
#include "core/BinaryFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

BinaryFile::~BinaryFile() {
    close();
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : m_fd(other.m_fd) {
    // The source gives up the descriptor, or both destructors would close it.
    other.m_fd = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool BinaryFile::open(const QString& nativePath, Mode mode) {
    close();
    const QByteArray path = QFile::encodeName(nativePath);
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::CreateReadWrite:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    do {
        m_fd = ::open(path.constData(), flags, 0644);
    } while (m_fd < 0 && errno == EINTR);
    // Read at once, before a later call can overwrite errno. It tells a file that does not exist
    // from one that cannot be opened.
    m_missing = m_fd < 0 && errno == ENOENT;
    if (m_fd < 0) return false;
    struct stat info {};
    // A directory can be opened for reading, so it is this test that refuses it, along with
    // devices and pipes.
    if (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close();
        return false;
    }
    return true;
}

void BinaryFile::adviseRandomAccess() const {
    if (m_fd >= 0) ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_RANDOM);
}

void BinaryFile::adviseSequentialAccess() const {
    if (m_fd >= 0) ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

void BinaryFile::close() {
    if (m_fd >= 0) ::close(m_fd);
    // Marks the file closed, so closing again does nothing; the destructor and open rely on that.
    m_fd = -1;
}

int64_t BinaryFile::size() const {
    struct stat info {};
    if (m_fd < 0 || fstat(m_fd, &info) != 0) return -1;
    return info.st_size;
}

int64_t BinaryFile::modificationTime() const {
    struct stat info {};
    if (m_fd < 0 || fstat(m_fd, &info) != 0) return -1;
    return int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

BinaryFile::Stamp BinaryFile::stamp() const {
    // One fstat call supplies all four values, so they describe the same moment.
    struct stat info {};
    if (m_fd < 0 || fstat(m_fd, &info) != 0) return {};
    return {uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
            int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Repeats until the length is reached, as pread may return less. At the end of the file it gives a
// short count: 20 bytes asked at offset 90 of a 100-byte file return 10, which readExactly counts
// as failure.
int64_t BinaryFile::readAt(int64_t offset, char* buffer, int64_t length) const {
    if (m_fd < 0 || offset < 0 || length < 0) return -1;
    int64_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

bool BinaryFile::readExactly(int64_t offset, char* buffer, int64_t length) const {
    return readAt(offset, buffer, length) == length;
}

bool BinaryFile::writeAt(int64_t offset, const char* data, int64_t length) {
    if (m_fd < 0 || offset < 0 || length < 0) return false;
    int64_t done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(m_fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool BinaryFile::copyRangeTo(int64_t offset, int64_t length, BinaryFile& out,
                             int64_t outOffset) const {
    if (m_fd < 0 || !out.isOpen() || offset < 0 || length < 0) return false;
    loff_t in = offset;
    loff_t to = outOffset;
    int64_t left = length;
    while (left > 0) {
        // The kernel advances both offsets by what it copied, so the loop below carries on from
        // there.
        const ssize_t n = ::copy_file_range(m_fd, &in, out.m_fd, &to, size_t(left), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        left -= n;
    }
    if (left == 0) return true;
    // Some file systems refuse the kernel copy; fall back to reading and writing.
    char buffer[1 << 16];
    while (left > 0) {
        // With 200000 bytes left this makes three chunks of 65536 and one of 3392.
        const int64_t chunk = left < int64_t(sizeof buffer) ? left : int64_t(sizeof buffer);
        if (!readExactly(in, buffer, chunk) || !out.writeAt(to, buffer, chunk)) return false;
        in += chunk;
        to += chunk;
        left -= chunk;
    }
    return true;
}

bool BinaryFile::sync() {
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

bool writeFileAtomically(const QString& nativePath, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves the existing file as it was.
    QSaveFile file(nativePath);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace korvane
