#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// Reads a project text file (page files, list files, settings files) in the two ways project
// files are written for: item by item and line by line. Each reader owns its own copy of the
// file's text, so one reading can never cut off another.
//
// Item syntax: an item begins after blanks; an item that begins with a double quote runs to the
// next double quote, keeps its commas and blanks and loses its quotes (anything after the closing
// quote up to the next comma or line end is dropped); any other item runs to the next comma or
// line end and loses its trailing blanks. A comma or a line end (CR LF, CR or LF) ends an item.
// Blank lines between items are passed over.
//
// A file is kept as its bytes and each item or line is decoded from the code page as it is read:
// a page file may hold a text of tens of megabytes, and decoding the whole file first, then
// copying the item out of it, made it twice more. The marks of the syntax (quotes, commas, blanks,
// line ends) are bytes below 0x40, which in every code page stand only for themselves, so an
// item's bytes decode to what the same item of the decoded file holds.
class SequentialReader {
  public:
    // Project text files are small; a larger file is refused rather than read into memory.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    SequentialReader() = default;
    // True when the file is there but larger than kMaxFileBytes, so that open() refuses it.
    static bool isTooLarge(const QString& projectPath);
    // Opens a file for reading; the path goes through the path resolver. False when the file
    // cannot be read (missing, a folder, too large).
    bool open(const QString& projectPath);
    // The bytes of a file as open() reads them; no value where open() would fail.
    static std::optional<QByteArray> readBytes(const QString& projectPath);
    // Takes text that is already in memory (as if it had been read from a file).
    void openText(const QString& text);
    // Takes the bytes of a file that are already in memory, as open() reads them.
    void openBytes(const QByteArray& bytes);
    bool isOpen() const { return m_open; }
    void close();

    // The next item; false when no item is left.
    bool readItem(QString& item);
    // Passes over the next item without copying it; false when no item is left.
    bool skipItem();
    // The next line without its line end; false at the end of the text.
    bool readLine(QString& line);
    // True when no further item can be read (only blanks and line ends remain).
    bool atEndOfItems() const;
    // True when no further line can be read.
    bool atEnd() const { return m_pos >= size(); }

    // The reading rule of the small settings files: every item of the file, joined in file order
    // with nothing between them, split at every "#".
    static QStringList readJoinedFields(const QString& projectPath, bool* opened = nullptr);

  private:
    qsizetype size() const { return m_isBytes ? m_bytes.size() : m_text.size(); }
    // The part of the text or bytes from `start`, of `length` units, as text.
    QString textOf(qsizetype start, qsizetype length) const;
    // The next item into *item, or passed over where item is null.
    bool nextItem(QString* item);

    QString m_text;
    QByteArray m_bytes;
    bool m_isBytes = false;
    qsizetype m_pos = 0;
    bool m_open = false;
};

} // namespace korvane
