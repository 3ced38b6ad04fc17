#pragma once

#include <QString>

#include <cstdint>

namespace korvane {

// Where bytes that were read once lie in a file, so that a reader can read them again when it
// needs them instead of keeping them: the file's native path, which file it was (its device and
// inode) and the place of the bytes in it. An empty path is no span.
struct FileSpan {
    QString nativePath;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t offset = 0;
    int64_t length = 0;

    bool isNull() const { return nativePath.isEmpty(); }
};

} // namespace korvane
