#pragma once

#include "core/FileSpan.h"

#include <QByteArray>

#include <cstdint>

namespace korvane {

// The files that readers of the whole program keep open between their reads. A reader that
// reads parts of a file again now and then (the frames of a long animation, decoded again each
// time they are shown) holds only a FileSpan, and reads through this cache: it keeps at most
// kMaxFiles files open, and closes the one read longest ago to open another. However many such
// readers a page makes, the program then holds no more files open than that, and always has
// files to spare for everything else it opens. Readers of one file share one open file.
class OpenFileCache {
  public:
    static constexpr int kMaxFiles = 8;

    // Up to `count` bytes at `from` within the span; fewer where the span or the file ends
    // sooner (a file cut short since it was read), none when the file cannot be opened or
    // another file has taken its name.
    static QByteArray read(const FileSpan& span, int64_t from, int64_t count);
    // The files the cache holds open now.
    static int openFiles();
    // Closes every file it holds.
    static void closeAll();
};

} // namespace korvane
