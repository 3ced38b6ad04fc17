#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <initializer_list>

namespace korvane::test {

// Little-endian values appended to bytes.
void put16(QByteArray& bytes, int value);
void put32(QByteArray& bytes, int64_t value);
// Colours are given as 0xRRGGBB. A colour as the records keep it: red, green, blue, 0.
int64_t colourRef(uint32_t rgb);
// A bitmap without file header: a 24-bit picture of the given rows of colours, top row first.
QByteArray dib24(int width, int height, uint32_t rgb);

// Writes a 16-bit metafile: a placeable header with the frame (unless placeable is false), the
// standard header, the records given, and the end record.
class WmfBuilder {
  public:
    explicit WmfBuilder(QRect frame, int unitsPerInch = 96, bool placeable = true);

    // A record of 16-bit parameters, and more bytes after them (padded to whole words).
    WmfBuilder& record(uint16_t function, std::initializer_list<int> words,
                       const QByteArray& more = QByteArray());
    // A record whose size field says sizeWords whatever it holds.
    WmfBuilder& rawRecord(uint32_t sizeWords, uint16_t function, const QByteArray& params);
    WmfBuilder& window(QRect window);
    WmfBuilder& solidBrush(uint32_t rgb);
    WmfBuilder& pen(int style, int width, uint32_t rgb);
    WmfBuilder& select(int index);
    WmfBuilder& rectangle(QRect rect);
    WmfBuilder& ellipse(QRect rect);
    // A bitmap drawn into the target rectangle (source: the whole bitmap).
    WmfBuilder& stretchDib(QRect target, int width, int height, uint32_t rgb);

    QByteArray bytes() const;

  private:
    QRect m_frame;
    int m_unitsPerInch;
    bool m_placeable;
    QByteArray m_records;
    int m_objects = 0;
};

// Writes an enhanced metafile: the header with its frame in hundredths of a millimetre and a
// reference device of 96 dots an inch, the records given, and the end record.
class EmfBuilder {
  public:
    explicit EmfBuilder(QRect frameHundredthsMm, int handles = 8);

    // A record of 32-bit values, and more bytes after them (padded to whole 32-bit words).
    EmfBuilder& record(uint32_t type, std::initializer_list<int64_t> values,
                       const QByteArray& more = QByteArray());
    EmfBuilder& rawRecord(uint32_t type, uint32_t size, const QByteArray& body);
    EmfBuilder& solidBrush(int handle, uint32_t rgb);
    EmfBuilder& select(int handle);
    EmfBuilder& rectangle(QRect rect);
    // A filled polygon of 16-bit points.
    EmfBuilder& polygon16(std::initializer_list<QPoint> points);
    EmfBuilder& text(QPoint at, const QString& text);

    QByteArray bytes() const;

  private:
    QRect m_frame;
    int m_handles;
    QByteArray m_records;
    int m_count = 0;
};

} // namespace korvane::test
