#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace korvane {

// Buffers of megabytes whose contents are written once, at once: a page file's bytes and the
// texts decoded from them. The system gives fresh memory a page of 4 KiB at a time, and each
// first write to a page costs a fault, which for a text of tens of megabytes takes longer than
// reading and decoding it; a buffer this large asks for the system's large pages instead, where
// the system has them, so that a fault fills 2 MiB.
class LargeBuffer {
  public:
    // Below this size a buffer holds too few large pages to gain from them.
    static constexpr qsizetype kMinBytes = qsizetype(4) << 20;

    // Text and bytes of the size given, left for the caller to fill.
    static QString text(qsizetype size);
    // A text of these characters, in a buffer of its own (large pages when it is large).
    static QString copy(QStringView characters);
    static QByteArray bytes(qsizetype size);
    // The next `size` bytes of an open file, or what it still holds of them when it was cut
    // short since it was measured; no value on an error of the read.
    static std::optional<QByteArray> read(QFile& file, qint64 size);

  private:
    static void adviseLargePages(void* data, qsizetype bytes);
};

} // namespace korvane
