#pragma once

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
    // The whole text of a file as open() reads it; no value where open() would fail.
    static std::optional<QString> readText(const QString& projectPath);
    // Takes text that is already in memory (as if it had been read from a file).
    void openText(const QString& text);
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
    bool atEnd() const { return m_pos >= m_text.size(); }

    // The reading rule of the small settings files: every item of the file, joined in file order
    // with nothing between them, split at every "#".
    static QStringList readJoinedFields(const QString& projectPath, bool* opened = nullptr);

  private:
    qsizetype skipToItem() const;
    // The next item into *item, or passed over where item is null.
    bool nextItem(QString* item);

    QString m_text;
    qsizetype m_pos = 0;
    bool m_open = false;
};

} // namespace korvane
