/*
 * Plays an enhanced metafile by walking its records and turning each known type into calls on a
 * MetafileCanvas. header must accept the data first; play then gives the canvas its object table
 * size and device scale before the first record runs. Each record is wrapped in a Record, whose
 * bounded reads let the handlers use fixed offsets even on short records. Objects, transforms,
 * paths and the work budget live in the canvas, so records have to be played in file order.
 */
#include "graphics/EmfPlayer.h"

#include "graphics/ByteView.h"
#include "graphics/DibDecoder.h"
#include "graphics/MetafileCanvas.h"

#include <QPolygonF>

#include <cstring>
#include <vector>

namespace korvane {

namespace {

constexpr uint32_t kSignature = 0x464D4520; // " EMF"
// Reaches to the end of the last field header() reads, the four bytes at offset 84.
constexpr int64_t kMinimumHeader = 88;

// Red sits in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
// 255.
QColor colourOf(uint32_t ref) {
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// Copies the bit pattern instead of converting the number, so 0x3F800000 becomes 1.0. memcpy does
// this without breaking the aliasing rules.
float floatAt(const ByteView& v, int64_t at) {
    const uint32_t bits = v.u32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One record's bytes; reads past them give 0.
class Record {
  public:
    // Offsets count from the start of the record: its type is at 0, its size at 4 and its first
    // own field at 8.
    explicit Record(ByteView view) : m_view(view) {}
    int32_t i(int64_t at) const { return m_view.has(at, 4) ? m_view.i32(at) : 0; }
    uint32_t u(int64_t at) const { return m_view.has(at, 4) ? m_view.u32(at) : 0; }
    double f(int64_t at) const { return m_view.has(at, 4) ? floatAt(m_view, at) : 0; }
    QPointF point(int64_t at) const { return QPointF(i(at), i(at + 4)); }
    QRectF box(int64_t at) const { return QRectF(point(at), point(at + 8)); }
    int64_t size() const { return int64_t(m_view.size()); }
    const ByteView& view() const { return m_view; }
    // size bytes at offset, or nothing when they are not all inside the record.
    QByteArrayView bytes(int64_t offset, int64_t size) const {
        if (!m_view.has(offset, size)) return {};
        return QByteArrayView(reinterpret_cast<const char*>(m_view.data() + offset),
                              qsizetype(size));
    }
    // count points from at, 32-bit or 16-bit, or nothing when they are not all there.
    std::optional<QPolygonF> points(int64_t at, int64_t count, bool small) const {
        const int64_t each = small ? 4 : 8;
        // The count is compared by division before anything is reserved, so a huge count can
        // neither overflow a product nor ask for memory. With 16-bit points from offset 28, a
        // 40-byte record holds at most (40 - 28) / 4 = 3 points.
        if (count < 0 || !m_view.has(at, 0) || count > (size() - at) / each) return std::nullopt;
        QPolygonF polygon;
        polygon.reserve(qsizetype(count));
        for (int64_t k = 0; k < count; ++k) {
            const int64_t p = at + k * each;
            if (small)
                polygon.append(QPointF(int16_t(m_view.u16(p)), int16_t(m_view.u16(p + 2))));
            else
                polygon.append(QPointF(i(p), i(p + 4)));
        }
        return polygon;
    }

  private:
    ByteView m_view;
};

// A bitmap of a record, decoded only while the canvas has work left, and charged to it.
QImage bitmapOf(const Record& r, int64_t at, MetafileCanvas& canvas) {
    // The header offset and size, then the rows' offset and size.
    const QByteArrayView info = r.bytes(r.u(at), r.u(at + 4));
    // Both offsets are relative to the record, and a range that leaves it gives an empty view.
    // Empty info ends here with a null image; empty rows are left for DibDecoder to judge.
    const QByteArrayView bits = r.bytes(r.u(at + 8), r.u(at + 12));
    if (info.isEmpty() || canvas.exhausted()) return {};
    const QImage picture = DibDecoder::decode(info, bits);
    // The cost is the pixel count of the decoded picture, so a failed decode charges 0.
    canvas.charge(int64_t(picture.width()) * picture.height());
    return picture;
}

// Handles drawings made of one point list, with the count at offset 24 and the points from 28.
// Types 85 to 89 repeat 2 to 6 with 16-bit points, so 88 becomes 88 - 83 = 5 and shares its case.
void polyRecord(uint32_t type, const Record& r, MetafileCanvas& canvas) {
    const bool small = type >= 85;
    const uint32_t kind = small ? type - 83 : type; // the 32-bit record of the same drawing
    const auto points = r.points(28, r.u(24), small);
    if (!points) return;
    switch (kind) {
    case 2:
        canvas.bezier(*points);
        return;
    case 3:
        canvas.polygon(*points);
        return;
    case 4:
        canvas.polyline(*points);
        return;
    case 5:
        canvas.bezierTo(*points);
        return;
    case 6:
        canvas.polylineTo(*points);
        return;
    default:
        return;
    }
}

// Handles several point lists in one record: the number of lists at offset 24, a table of their
// lengths from 32, then all points in one run. With two lists of 4 and 3 small points, the points
// start at 32 + 2 * 4 = 40 and the second list at 40 + 4 * 4 = 56.
void polyPolyRecord(uint32_t type, const Record& r, MetafileCanvas& canvas) {
    const bool small = type >= 90;
    const int64_t count = r.u(24);
    // Keeps the table of lengths inside the record and thereby bounds the loop below.
    if (count > (r.size() - 32) / 4) return;
    std::vector<QPolygonF> polygons;
    int64_t at = 32 + count * 4;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t n = r.u(32 + k * 4);
        const auto points = r.points(at, n, small);
        // Nothing is drawn until all lists have been read, so one bad length drops the whole
        // record instead of leaving part of it on the canvas.
        if (!points) return;
        polygons.push_back(*points);
        at += n * (small ? 4 : 8);
    }
    // Types 8 and 91 are the 32-bit and 16-bit forms of the filled drawing; 7 and 90 are the
    // outlines.
    if (type == 8 || type == 91)
        canvas.polyPolygon(polygons);
    else
        canvas.polyPolyline(polygons);
}

// Dispatches on the record type of the enhanced metafile format. Types without a case are skipped,
// which also covers the header record, type 1, since play starts at offset 0.
void playRecord(uint32_t type, const Record& r, MetafileCanvas& canvas) {
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
        polyRecord(type, r, canvas);
        return;
    case 7:
    case 8:
    case 90:
    case 91:
        polyPolyRecord(type, r, canvas);
        return;
    case 9:
        canvas.setWindowExtent(QSizeF(r.i(8), r.i(12)));
        return;
    case 10:
        canvas.setWindowOrigin(r.point(8));
        return;
    case 11:
        canvas.setViewportExtent(QSizeF(r.i(8), r.i(12)));
        return;
    case 12:
        canvas.setViewportOrigin(r.point(8));
        return;
    case 17:
        canvas.setMapMode(r.i(8));
        return;
    case 18:
        canvas.setBackgroundMode(r.i(8));
        return;
    case 19:
        canvas.setFillMode(r.i(8));
        return;
    case 22:
        canvas.setTextAlign(r.i(8));
        return;
    case 24:
        canvas.setTextColour(colourOf(r.u(8)));
        return;
    case 25:
        canvas.setBackgroundColour(colourOf(r.u(8)));
        return;
    case 27:
        canvas.moveTo(r.point(8));
        return;
    case 54:
        canvas.lineTo(r.point(8));
        return;
    case 33:
        canvas.saveState();
        return;
    case 34:
        canvas.restoreState(r.i(8));
        return;
    case 35:
    case 36: {
        // The six floats are stored in the order QTransform takes them: m11, m12, m21, m22, dx,
        // dy.
        const QTransform t(r.f(8), r.f(12), r.f(16), r.f(20), r.f(24), r.f(28));
        if (type == 35)
            canvas.setWorldTransform(t);
        else
            canvas.modifyWorldTransform(t, r.i(32));
        return;
    }
    case 37: {
        // The high bit tells a stock object from an entry of the metafile's own table: 0x80000005
        // selects stock object 5, while 5 selects table entry 5.
        const uint32_t index = r.u(8);
        if (index & 0x80000000u)
            canvas.selectStockObject(int(index & 0x7FFFFFFFu));
        else
            canvas.selectObject(int(std::min<uint32_t>(index, 0x7FFFFFFF)));
        return;
    }
    case 38: { // pen
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::PenObject;
        // The width is stored as a point, of which only x at offset 16 is used; the colour
        // therefore follows at 24, not 20.
        o.pen = {int(r.u(12) & 0xFFFF), double(r.i(16)), colourOf(r.u(24))};
        // Clamping keeps the index from turning negative in the conversion to int: 0xFFFFFFFF
        // becomes 0x7FFFFFFF, not -1. The other object records do the same.
        canvas.putObject(int(std::min<uint32_t>(r.u(8), 0x7FFFFFFF)), o);
        return;
    }
    case 95: { // pen with a brush
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::PenObject;
        const uint32_t style = r.u(28);
        // A width above 0x7FFFFFF counts as 0. The two adjustments below work on this pen, so they
        // have to come after it is filled in.
        o.pen = {int(style & 0xFFFF), double(r.u(32) > 0x7FFFFFF ? 0 : r.u(32)), colourOf(r.u(40))};
        // A cosmetic pen is one pixel wide whatever its width says.
        if ((style & 0x000F0000) == 0) o.pen.width = 0;
        if (r.u(36) == 1) o.pen.style = 5; // a pen of the empty brush draws nothing
        canvas.putObject(int(std::min<uint32_t>(r.u(8), 0x7FFFFFFF)), o);
        return;
    }
    case 39: { // brush
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::BrushObject;
        o.brush = {int(std::min<uint32_t>(r.u(12), 3)),
                   colourOf(r.u(16)),
                   int(std::min<uint32_t>(r.u(20), 5)),
                   {}};
        // Style 3 is kept for brushes with a bitmap, which this record does not carry. Since
        // larger styles were clamped to 3 above, a style of 7 also ends as 1, the empty brush.
        if (o.brush.style == 3) o.brush.style = 1;
        canvas.putObject(int(std::min<uint32_t>(r.u(8), 0x7FFFFFFF)), o);
        return;
    }
    case 93:
    case 94: { // brush of a bitmap
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::BrushObject;
        // The brush is stored even when its bitmap could not be decoded, so that the table entry
        // does not keep an earlier object.
        o.brush = {3, Qt::gray, 0, bitmapOf(r, 16, canvas)};
        canvas.putObject(int(std::min<uint32_t>(r.u(8), 0x7FFFFFFF)), o);
        return;
    }
    case 82: { // font
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::FontObject;
        // The font description starts at offset 12. The width at 16 and the orientation at 24 are
        // not read.
        o.font.height = r.i(12);
        o.font.escapement = r.i(20);
        o.font.weight = r.i(28);
        const QByteArrayView flags = r.bytes(32, 3);
        if (flags.size() == 3) {
            o.font.italic = flags[0] != 0;
            o.font.underline = flags[1] != 0;
            o.font.strikeOut = flags[2] != 0;
        }
        // The face name is a fixed field of 32 UTF-16 units. It ends at the first zero unit, or
        // fills the field when there is none.
        const QByteArrayView face = r.bytes(40, 64);
        if (!face.isEmpty()) {
            QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(face.data()), 32);
            const qsizetype end = name.indexOf(QChar(0));
            o.font.face = end < 0 ? name : name.left(end);
        }
        canvas.putObject(int(std::min<uint32_t>(r.u(8), 0x7FFFFFFF)), o);
        return;
    }
    case 40:
        canvas.deleteObject(int(std::min<uint32_t>(r.u(8), 0x7FFFFFFF)));
        return;
    case 42:
        canvas.ellipse(r.box(8));
        return;
    case 43:
        canvas.rectangle(r.box(8));
        return;
    case 44:
        canvas.roundRectangle(r.box(8), QSizeF(r.i(24), r.i(28)));
        return;
    case 45:
    case 46:
    case 47:
    case 55:
        canvas.arc(r.box(8), r.point(24), r.point(32), type == 46 ? 1 : type == 47 ? 2 : 0);
        return;
    case 59:
        canvas.beginPath();
        return;
    case 60:
        canvas.endPath();
        return;
    case 61:
        canvas.closeFigure();
        return;
    case 62:
        canvas.fillPath();
        return;
    case 63:
        canvas.strokeAndFillPath();
        return;
    case 64:
        canvas.strokePath();
        return;
    case 68:
        canvas.abortPath();
        return;
    case 84: { // text in UTF-16
        const int64_t count = r.u(44);
        const QByteArrayView units = r.bytes(r.u(48), count * 2);
        // Only a non-empty text with its units outside the record is dropped. A count of 0 goes
        // on, because the record may still carry an opaque rectangle.
        if (count > 0 && units.isEmpty()) return;
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()), units.size() / 2);
        std::optional<QRectF> opaque;
        if (r.u(52) & 0x0002) opaque = r.box(56);
        canvas.text(r.point(36), text, opaque);
        return;
    }
    case 76:
    case 77: { // bitmap copies, or fills without a bitmap
        const QRectF target(r.i(24), r.i(28), r.i(32), r.i(36));
        const uint32_t rop = r.u(40);
        // Offset 88 holds the size of the bitmap header; 0 means there is no bitmap and the raster
        // operation works on the target alone.
        if (r.u(88) == 0) {
            canvas.patternFill(target, rop);
            return;
        }
        const QImage picture = bitmapOf(r, 84, canvas);
        // Only type 77 has a source size of its own, at 100 and 104. Type 76 copies without
        // scaling, so the target size serves for both.
        const QRectF source(r.i(44), r.i(48), type == 77 ? r.i(100) : r.i(32),
                            type == 77 ? r.i(104) : r.i(36));
        canvas.image(picture, target, source, rop);
        return;
    }
    case 81: { // stretched bitmap
        const QRectF target(r.i(24), r.i(28), r.i(72), r.i(76));
        // Here the source size comes before the bitmap offsets and the target size after the
        // raster operation, unlike in types 76 and 77.
        const QRectF source(r.i(32), r.i(36), r.i(40), r.i(44));
        canvas.image(bitmapOf(r, 48, canvas), target, source, r.u(68));
        return;
    }
    case 80: { // bitmap rows set on the device
        const QRectF target(r.i(24), r.i(28), r.i(40), r.i(44));
        const QRectF source(r.i(32), r.i(36), r.i(40), r.i(44));
        // The record has one size for source and target and no raster operation, so the plain
        // source copy code is passed.
        canvas.image(bitmapOf(r, 48, canvas), target, source, 0x00CC0020);
        return;
    }
    default:
        return;
    }
}

} // namespace

bool EmfPlayer::recognises(QByteArrayView data) {
    const ByteView v(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()));
    // The length test comes first so that the reads after it stay inside the data. The first
    // record must be of type 1 and at least 88 bytes long by its own size field.
    return v.has(0, kMinimumHeader) && v.u32(0) == 1 && v.u32(40) == kSignature &&
           v.u32(4) >= kMinimumHeader;
}

std::optional<EmfPlayer::Header> EmfPlayer::header(QByteArrayView data) {
    if (!recognises(data)) return std::nullopt;
    const Record r(ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())));
    Header h;
    const QRectF bounds(r.point(8), r.point(16));
    // The stored bounds include their last pixel, so 0 to 99 has to become a width of 100.
    h.boundsDevice = QRectF(bounds.topLeft(), bounds.bottomRight() + QPointF(1, 1));
    const QRectF frame(r.point(24), r.point(32));
    // The frame is stored in hundredths of a millimetre: 21000 becomes 210.
    h.frameMillimetres = QRectF(frame.topLeft() / 100.0, frame.bottomRight() / 100.0);
    h.handles = int(r.view().u16(56));
    const double devX = r.i(72);
    const double devY = r.i(76);
    const double mmX = r.i(80);
    const double mmY = r.i(84);
    // The scale is the device size in pixels over its size in millimetres, so 1920 over 480 gives
    // 4. If one of the four values is not positive, both factors keep the defaults of Header,
    // which also avoids a division by zero.
    if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
        h.deviceUnitsPerMmX = devX / mmX;
        h.deviceUnitsPerMmY = devY / mmY;
    }
    return h;
}

void EmfPlayer::play(QByteArrayView data, MetafileCanvas& canvas) {
    const auto h = header(data);
    if (!h) return;
    const ByteView v(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()));
    canvas.setTableSize(h->handles);
    canvas.setDeviceUnitsPerMillimetre(h->deviceUnitsPerMmX, h->deviceUnitsPerMmY);
    int64_t pos = 0;
    // Eight bytes are needed to read a record's type and size. The budget is checked between
    // records, so a record that uses it up still finishes.
    while (v.has(pos, 8) && !canvas.exhausted()) {
        const uint32_t type = v.u32(pos);
        const int64_t size = v.u32(pos + 4);
        // A record too short to advance, or longer than the data, ends the picture.
        if (size < 8 || !v.has(pos, size) || type == 14) break;
        playRecord(type, Record(ByteView(v.data() + pos, size_t(size))), canvas);
        pos += size;
    }
}

} // namespace korvane
