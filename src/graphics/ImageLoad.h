#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class QFile;

namespace korvane {

class ByteView;

// One load of a picture: the data (an open file, or a range of a byte array) and the entry that
// is wanted of an icon or cursor file. A file is read into memory only when a reader asks for its
// bytes, so a reader that reads the file itself (PNG, chunk by chunk) saves the copy.
class ImageLoad {
  public:
    // The entry of an icon or cursor file: width and height (below 1 count as 32) and the
    // colour depth (outside 0..32 counts as 32).
    struct IconChoice {
        int32_t width = 0;
        int32_t height = 0;
        int32_t bitDepth = 32;
    };

    // An open file of at most INT32_MAX bytes; fileName is the name the caller gave, for a
    // decoder that opens the file itself.
    ImageLoad(QFile& file, const QString& fileName, IconChoice icon);
    // The length bytes of bytes from start; the caller has checked that they lie inside it.
    ImageLoad(const QByteArray& bytes, int32_t start, int32_t length, IconChoice icon);

    const IconChoice& icon() const { return m_icon; }
    // The open file, or null for a byte array.
    QFile* file() const { return m_file; }
    const QString& fileName() const { return m_fileName; }
    // Whether the bytes are in memory (always for a byte array).
    bool bytesRead() const { return m_bytesRead; }
    // The whole array or the whole file (read on the first call), and the range of the data in
    // it (a file's data is all of it).
    const QByteArray& bytes();
    int32_t start() const { return m_start; }
    int32_t length() const { return m_length; }
    // A copy of the data's bytes alone.
    QByteArray data() { return bytes().mid(m_start, m_length); }
    // The first bytes of the data (at most kHeadBytes), by which the readers recognise their
    // formats.
    static constexpr int32_t kHeadBytes = 8;
    ByteView head() const;

  private:
    QFile* m_file = nullptr;
    QString m_fileName;
    QByteArray m_bytes;
    QByteArray m_head;
    int32_t m_start = 0;
    int32_t m_length = 0;
    bool m_bytesRead = false;
    IconChoice m_icon;
};

} // namespace korvane
