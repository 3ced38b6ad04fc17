/*
 * Assembles WMF and EMF pictures byte by byte in memory. Drawing calls append finished records to
 * a buffer and return the builder for chaining, while counters gather what the file header needs.
 * The header can only be written once the totals are known, so bytes() makes it last and puts it
 * in front of a copy of the records, with an end record added. The builder itself is unchanged by
 * that, so more records may follow. WMF sizes are counted in 16-bit words, EMF sizes in bytes.
 */
#include "support/MetafileBuilder.h"

#include <QString>

namespace korvane::test {

// Low byte first, keeping only the low 16 bits; a negative value comes out in two's complement, so
// -1 gives FF FF.
void put16(QByteArray& bytes, int value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

// The 64-bit parameter takes both negative coordinates and unsigned constants above the int range,
// such as 0x9AC6CDD7; the low 32 bits are written, low byte first.
void put32(QByteArray& bytes, int64_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Swaps red and blue, as metafiles keep red in the lowest byte: 0x112233 becomes 0x332211.
int64_t colourRef(uint32_t rgb) {
    return int64_t((rgb >> 16) & 0xFF) | int64_t(rgb & 0xFF00) | int64_t(rgb & 0xFF) << 16;
}

QByteArray dib24(int width, int height, uint32_t rgb) {
    QByteArray dib;
    put32(dib, 40);
    put32(dib, width);
    put32(dib, height);
    put16(dib, 1);
    put16(dib, 24);
    for (int i = 0; i < 6; ++i)
        put32(dib, 0);
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12,
    // while a width of 4 fills its 12 exactly.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            row.append(char(rgb & 0xFF));
            row.append(char((rgb >> 8) & 0xFF));
            row.append(char((rgb >> 16) & 0xFF));
        }
        row.append(QByteArray(rowBytes - row.size(), '\0'));
        dib.append(row);
    }
    return dib;
}

WmfBuilder::WmfBuilder(QRect frame, int unitsPerInch, bool placeable)
    : m_frame(frame), m_unitsPerInch(unitsPerInch), m_placeable(placeable) {}

WmfBuilder& WmfBuilder::record(uint16_t function, std::initializer_list<int> words,
                               const QByteArray& more) {
    QByteArray params;
    for (const int w : words)
        put16(params, w);
    params.append(more);
    if (params.size() % 2) params.append('\0');
    // The size counts words and includes the 3 of the record's own size and function fields, so
    // four parameters give 7. Padding to an even length has to come first, or the division would
    // lose a byte.
    return rawRecord(uint32_t(3 + params.size() / 2), function, params);
}

// Writes the size as given, without comparing it to the parameters, so a record may claim a length
// it does not have.
WmfBuilder& WmfBuilder::rawRecord(uint32_t sizeWords, uint16_t function, const QByteArray& params) {
    put32(m_records, sizeWords);
    put16(m_records, function);
    m_records.append(params);
    // Objects take the table's slots in turn; the tests delete none.
    if (function == 0x02FA || function == 0x02FC || function == 0x02FB) ++m_objects;
    return *this;
}

WmfBuilder& WmfBuilder::window(QRect window) {
    // WMF parameters run in reverse, so y goes before x and height before width.
    record(0x020B, {window.top(), window.left()});
    return record(0x020C, {window.height(), window.width()});
}

WmfBuilder& WmfBuilder::solidBrush(uint32_t rgb) {
    const int64_t ref = colourRef(rgb);
    // The 32-bit colour is split into two words, low one first: 0x112233 is stored as 0x2211 and
    // then 0x0033.
    return record(0x02FC, {0, int(ref & 0xFFFF), int(ref >> 16), 0});
}

WmfBuilder& WmfBuilder::pen(int style, int width, uint32_t rgb) {
    const int64_t ref = colourRef(rgb);
    return record(0x02FA, {style, width, 0, int(ref & 0xFFFF), int(ref >> 16)});
}

WmfBuilder& WmfBuilder::select(int index) {
    return record(0x012D, {index});
}

WmfBuilder& WmfBuilder::rectangle(QRect r) {
    // QRect's right and bottom are the last pixels inside, while the record wants the edges just
    // past them. QRect(10, 20, 30, 40) gives 60, 40, 20, 10.
    return record(0x041B, {r.bottom() + 1, r.right() + 1, r.top(), r.left()});
}

WmfBuilder& WmfBuilder::ellipse(QRect r) {
    return record(0x0418, {r.bottom() + 1, r.right() + 1, r.top(), r.left()});
}

WmfBuilder& WmfBuilder::stretchDib(QRect t, int width, int height, uint32_t rgb) {
    // Copy the source, with its colours as RGB values.
    return record(
        0x0F43, {0x0020, 0x00CC, 0, height, width, 0, 0, t.height(), t.width(), t.top(), t.left()},
        dib24(width, height, rgb));
}

QByteArray WmfBuilder::bytes() const {
    QByteArray out;
    if (m_placeable) {
        QByteArray head;
        put32(head, 0x9AC6CDD7);
        put16(head, 0);
        put16(head, m_frame.left());
        put16(head, m_frame.top());
        put16(head, m_frame.right() + 1);
        put16(head, m_frame.bottom() + 1);
        put16(head, m_unitsPerInch);
        put32(head, 0);
        // The placeable header ends with the XOR of the ten words before it, so this must run
        // after all of them are in place.
        int sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= uchar(head[i]) | uchar(head[i + 1]) << 8;
        put16(head, sum);
        out.append(head);
    }
    QByteArray records = m_records;
    // The closing record: 3 words long, function 0, no parameters.
    put32(records, 3);
    put16(records, 0);
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    // The file size in words covers the 18-byte header and the records, but not the placeable
    // header. With no drawing records it is (18 + 6) / 2 = 12.
    put32(out, (18 + records.size()) / 2);
    put16(out, std::max(m_objects, 1));
    put32(out, 0);
    put16(out, 0);
    out.append(records);
    return out;
}

EmfBuilder::EmfBuilder(QRect frame, int handles) : m_frame(frame), m_handles(handles) {}

EmfBuilder& EmfBuilder::record(uint32_t type, std::initializer_list<int64_t> values,
                               const QByteArray& more) {
    QByteArray body;
    for (const int64_t v : values)
        put32(body, v);
    body.append(more);
    while (body.size() % 4)
        body.append('\0');
    // The size counts bytes, padding and the 8 of type and size included; four values give 24.
    return rawRecord(type, uint32_t(8 + body.size()), body);
}

EmfBuilder& EmfBuilder::rawRecord(uint32_t type, uint32_t size, const QByteArray& body) {
    put32(m_records, type);
    put32(m_records, size);
    m_records.append(body);
    // Each record passes through here, so the count that bytes() puts in the header stays right.
    ++m_count;
    return *this;
}

EmfBuilder& EmfBuilder::solidBrush(int handle, uint32_t rgb) {
    return record(39, {handle, 0, colourRef(rgb), 0});
}

EmfBuilder& EmfBuilder::select(int handle) {
    return record(37, {handle});
}

EmfBuilder& EmfBuilder::rectangle(QRect r) {
    // Unlike the WMF record, the edges run left, top, right, bottom; the 1 added again turns
    // inclusive edges into exclusive ones.
    return record(43, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

EmfBuilder& EmfBuilder::polygon16(std::initializer_list<QPoint> points) {
    QByteArray body;
    for (int i = 0; i < 4; ++i)
        put32(body, 0); // bounds, unused
    put32(body, int64_t(points.size()));
    for (const QPoint& p : points) {
        put16(body, p.x());
        put16(body, p.y());
    }
    while (body.size() % 4)
        body.append('\0');
    // Three points make 16 bytes of bounds, 4 of count and 12 of points, so the size is 8 + 32 =
    // 40.
    return rawRecord(86, uint32_t(8 + body.size()), body);
}

EmfBuilder& EmfBuilder::text(QPoint at, const QString& text) {
    QByteArray body;
    for (int i = 0; i < 4; ++i)
        put32(body, 0); // bounds
    put32(body, 1);     // graphics mode
    put32(body, 0);     // scales
    put32(body, 0);
    put32(body, at.x());
    put32(body, at.y());
    put32(body, text.size());
    // The 8 bytes of type and size plus the 68 of fixed fields written here make 76; adding or
    // dropping a field would move the string and require a new offset.
    put32(body, 76); // the string's offset from the record's start
    put32(body, 0);  // options
    for (int i = 0; i < 4; ++i)
        put32(body, 0); // rectangle
    put32(body, 0);     // no spacing
    for (const QChar c : text)
        put16(body, c.unicode());
    // An odd number of characters leaves 2 bytes to fill: three take 6 bytes, padded to 8, while
    // the stored length remains 3.
    while (body.size() % 4)
        body.append('\0');
    return rawRecord(84, uint32_t(8 + body.size()), body);
}

QByteArray EmfBuilder::bytes() const {
    QByteArray records = m_records;
    put32(records, 14); // end of file
    put32(records, 20);
    put32(records, 0);
    put32(records, 0);
    // The end record closes by repeating its own size.
    put32(records, 20);
    QByteArray head;
    put32(head, 1);
    put32(head, 88);
    // Bounds in device pixels of 96 dots an inch, and the frame.
    const double toPixels = 96 / 2540.0;
    // The frame is in hundredths of a millimetre, 2540 to the inch. The cast drops the fraction,
    // so 1000 becomes 37.
    put32(head, int(m_frame.left() * toPixels));
    put32(head, int(m_frame.top() * toPixels));
    put32(head, int(m_frame.right() * toPixels));
    put32(head, int(m_frame.bottom() * toPixels));
    put32(head, m_frame.left());
    put32(head, m_frame.top());
    put32(head, m_frame.right());
    put32(head, m_frame.bottom());
    put32(head, 0x464D4520);
    put32(head, 0x10000);
    put32(head, 88 + records.size());
    // The two added are this header and the end record, neither of which went through rawRecord.
    put32(head, m_count + 2);
    put16(head, m_handles);
    put16(head, 0);
    put32(head, 0);
    put32(head, 0);
    put32(head, 0);
    // A reference device of 96 dots an inch: 1000 x 1000 pixels over 264.58 mm.
    put32(head, 1000);
    put32(head, 1000);
    put32(head, 264);
    put32(head, 264);
    return head + records;
}

} // namespace korvane::test
