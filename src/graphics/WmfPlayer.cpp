/*
 * Walks the records of a 16-bit metafile and turns them into calls on a canvas. recognises looks
 * at the header alone, while frame and play each make their own pass, stepping from record to
 * record by the size stored in it. play wraps the parameters of each record in a Params view and
 * hands it to playRecord, which picks the canvas call by function number. Nothing is kept here
 * between records: whatever must last, such as created objects or the window, is passed to the
 * canvas.
 */
#include "graphics/WmfPlayer.h"

#include "core/AnsiCodepage.h"
#include "graphics/ByteView.h"
#include "graphics/DibDecoder.h"
#include "graphics/MetafileCanvas.h"

#include <QPolygonF>

#include <vector>

namespace korvane {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int64_t kPlaceableBytes = 22;
constexpr int64_t kHeaderBytes = 18;

// Data shorter than four bytes also gives 0, and headerValid then refuses it.
int64_t headerStart(const ByteView& v) {
    return v.has(0, 4) && v.u32(0) == kPlaceableKey ? kPlaceableBytes : 0;
}

// The word after the type is the header's own size in 16-bit words: 9 words are the 18 bytes of
// kHeaderBytes. Behind a placeable header this check also proves that the 22 bytes before it are
// present.
bool headerValid(const ByteView& v, int64_t at) {
    if (!v.has(at, kHeaderBytes)) return false;
    const uint16_t type = v.u16(at);
    return (type == 1 || type == 2) && v.u16(at + 2) == 9;
}

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
// ignored.
QColor colourOf(uint32_t ref) {
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The parameters of one record, read as 16-bit words; a read past them gives 0.
class Params {
  public:
    // Word 0 is the first word after the record's size and function number.
    explicit Params(ByteView view) : m_view(view) {}
    int16_t s(int64_t word) const {
        return int16_t(m_view.has(word * 2, 2) ? m_view.u16(word * 2) : 0);
    }
    uint16_t u(int64_t word) const { return m_view.has(word * 2, 2) ? m_view.u16(word * 2) : 0; }
    uint32_t u32(int64_t word) const { return m_view.has(word * 2, 4) ? m_view.u32(word * 2) : 0; }
    QPointF point(int64_t word) const { return QPointF(s(word + 1), s(word)); } // y, x
    QPointF pointXY(int64_t word) const { return QPointF(s(word), s(word + 1)); }
    // The rectangle of four words in the order bottom, right, top, left.
    QRectF box(int64_t word) const {
        // The corners are kept as they come, so a record with swapped sides gives a rectangle of
        // negative width or height.
        return QRectF(QPointF(s(word + 3), s(word + 2)), QPointF(s(word + 1), s(word)));
    }
    int64_t words() const { return int64_t(m_view.size() / 2); }
    // The result points into the record's memory and is no copy, so it must not outlive the
    // metafile data.
    QByteArrayView bytesFrom(int64_t word) const {
        const int64_t at = word * 2;
        if (at > int64_t(m_view.size())) return {};
        return QByteArrayView(reinterpret_cast<const char*>(m_view.data() + at),
                              qsizetype(int64_t(m_view.size()) - at));
    }
    // count points of x, y pairs from word on, or nothing when they are not all there.
    std::optional<QPolygonF> points(int64_t word, int64_t count) const {
        // This comes before the reserve, so a large count in a short record allocates nothing.
        if (count < 0 || word + count * 2 > words()) return std::nullopt;
        QPolygonF polygon;
        polygon.reserve(qsizetype(count));
        for (int64_t i = 0; i < count; ++i)
            polygon.append(pointXY(word + i * 2));
        return polygon;
    }

  private:
    ByteView m_view;
};

// A bitmap of a record, decoded only while the canvas has work left, and charged to it.
QImage bitmap(QByteArrayView dib, MetafileCanvas& canvas) {
    // Decoding is the costly part, so it is skipped once the budget is spent. A picture of 100 x
    // 50 pixels is charged 5000.
    if (canvas.exhausted()) return {};
    const QImage picture = DibDecoder::decodePacked(dib);
    canvas.charge(int64_t(picture.width()) * picture.height());
    return picture;
}

// Records name objects by slot number alone, so each creating record has to take the first free
// slot at its turn.
void createObject(MetafileCanvas& canvas, const MetafileCanvas::Object& object) {
    canvas.putObject(canvas.firstFreeSlot(), object);
}

// Parameters are addressed by fixed word positions, mostly in the reverse of the usual argument
// order, with y before x and height before width. Function numbers without a case are skipped and
// the picture goes on.
void playRecord(uint16_t function, const Params& p, MetafileCanvas& canvas) {
    switch (function) {
    case 0x020B: // window origin
        canvas.setWindowOrigin(p.point(0));
        return;
    case 0x020C: { // window extent
        // The height comes first: words 100, 200 mean 200 wide and 100 high. Negative extents keep
        // their sign.
        const QPointF e = p.point(0);
        canvas.setWindowExtent(QSizeF(e.x(), e.y()));
        return;
    }
    case 0x020F: // offset of the window origin
        canvas.offsetWindowOrigin(p.point(0));
        return;
    case 0x0102:
        canvas.setBackgroundMode(p.u(0));
        return;
    case 0x0106:
        canvas.setFillMode(p.u(0));
        return;
    case 0x012E:
        canvas.setTextAlign(p.u(0));
        return;
    case 0x0201:
        canvas.setBackgroundColour(colourOf(p.u32(0)));
        return;
    case 0x0209:
        canvas.setTextColour(colourOf(p.u32(0)));
        return;
    case 0x001E:
        canvas.saveState();
        return;
    case 0x0127:
        // Read as signed, so 0xFFFF arrives as -1.
        canvas.restoreState(p.s(0));
        return;
    case 0x02FA: { // pen
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::PenObject;
        // The width is a point of two words, of which only the first is used, so the colour starts
        // at word 3.
        o.pen = {p.u(0), double(p.s(1)), colourOf(p.u32(3))};
        createObject(canvas, o);
        return;
    }
    case 0x02FC: { // brush
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::BrushObject;
        o.brush = {p.u(0), colourOf(p.u32(1)), p.u(3), {}};
        createObject(canvas, o);
        return;
    }
    case 0x0142: { // brush of a bitmap
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::BrushObject;
        // The packed bitmap starts after two words. Even when the canvas is exhausted and the
        // picture stays empty, the brush takes its slot.
        o.brush = {3, Qt::gray, 0, bitmap(p.bytesFrom(2), canvas)};
        createObject(canvas, o);
        return;
    }
    case 0x01F9: { // brush of a device bitmap: shown grey
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::BrushObject;
        o.brush = {3, Qt::gray, 0, {}};
        createObject(canvas, o);
        return;
    }
    case 0x02FB: { // font
        MetafileCanvas::Object o;
        o.kind = MetafileCanvas::Object::FontObject;
        o.font.height = p.s(0);
        o.font.escapement = p.s(2);
        o.font.weight = p.s(4);
        // From word 5 on the fields are single bytes, two to a word with the first in the low
        // half.
        o.font.italic = (p.u(5) & 0xFF) != 0;
        o.font.underline = (p.u(5) >> 8) != 0;
        o.font.strikeOut = (p.u(6) & 0xFF) != 0;
        // The name has at most 32 bytes and need not end in a zero byte; then all the bytes
        // present are used.
        QByteArrayView face = p.bytesFrom(9).first(std::min<qsizetype>(32, p.bytesFrom(9).size()));
        const qsizetype end = face.indexOf('\0');
        o.font.face = AnsiCodepage::decode(end < 0 ? face : face.first(end));
        createObject(canvas, o);
        return;
    }
    case 0x00F7:   // palette
    case 0x06FF: { // region
        MetafileCanvas::Object o;
        // The object is only a placeholder for its slot. After a pen in slot 0 and a palette in
        // slot 1, a brush must land in slot 2, or later selections would pick the wrong object.
        o.kind = MetafileCanvas::Object::Other;
        createObject(canvas, o);
        return;
    }
    case 0x012D:
        canvas.selectObject(p.u(0));
        return;
    case 0x01F0:
        canvas.deleteObject(p.u(0));
        return;
    case 0x0214:
        canvas.moveTo(p.point(0));
        return;
    case 0x0213:
        canvas.lineTo(p.point(0));
        return;
    case 0x0324:
    case 0x0325: {
        const auto points = p.points(1, p.s(0));
        if (!points) return;
        if (function == 0x0324)
            canvas.polygon(*points);
        else
            canvas.polyline(*points);
        return;
    }
    case 0x0538: { // several polygons
        // All the point counts come first, then all the points. For two polygons of 3 and 4 points
        // the counts are words 1 and 2, and the points fill words 3-8 and 9-16.
        const int64_t count = p.u(0);
        if (1 + count > p.words()) return;
        std::vector<QPolygonF> polygons;
        int64_t word = 1 + count;
        for (int64_t i = 0; i < count; ++i) {
            const auto points = p.points(word, p.u(1 + i));
            // One polygon that runs past the record drops the whole record, as drawing happens
            // only after the loop.
            if (!points) return;
            polygons.push_back(*points);
            word += int64_t(points->size()) * 2;
        }
        canvas.polyPolygon(polygons);
        return;
    }
    case 0x041B:
        canvas.rectangle(p.box(0));
        return;
    case 0x0418:
        canvas.ellipse(p.box(0));
        return;
    case 0x061C:
        canvas.roundRectangle(p.box(2), QSizeF(p.s(1), p.s(0)));
        return;
    case 0x0817:
    case 0x0830:
    case 0x081A:
        // The box comes last in the record, and the point at words 2-3 is passed before the one at
        // words 0-1.
        canvas.arc(p.box(4), p.point(2), p.point(0),
                   function == 0x0817   ? 0
                   : function == 0x0830 ? 1
                                        : 2);
        return;
    case 0x0521: { // text
        const int64_t length = std::max<int16_t>(p.s(0), 0);
        // The text is padded to a whole word: 5 bytes fill words 1-3, so the position is at words
        // 4 and 5. Checking that both words exist also proves that the text is complete.
        const int64_t after = 1 + (length + 1) / 2;
        if (after + 2 > p.words()) return;
        const QString text = AnsiCodepage::decode(p.bytesFrom(1).first(qsizetype(length)));
        canvas.text(p.point(after), text, std::nullopt);
        return;
    }
    case 0x0A32: { // text with options
        const int64_t length = std::max<int16_t>(p.s(2), 0);
        const uint16_t options = p.u(3);
        int64_t word = 4;
        std::optional<QRectF> opaque;
        // Either bit means that four words of rectangle stand before the text, so they must be
        // skipped even when only 0x0002 makes the rectangle opaque.
        if (options & 0x0006) {
            const QRectF r(QPointF(p.s(4), p.s(5)), QPointF(p.s(6), p.s(7)));
            if (options & 0x0002) opaque = r;
            word = 8;
        }
        if (word + (length + 1) / 2 > p.words()) return;
        const QString text = AnsiCodepage::decode(p.bytesFrom(word).first(qsizetype(length)));
        canvas.text(p.point(0), text, opaque);
        return;
    }
    case 0x061D: // fill with the brush
        canvas.patternFill(QRectF(p.s(5), p.s(4), p.s(3), p.s(2)), p.u32(0));
        return;
    case 0x0B41: { // stretched bitmap, or a fill without one
        // Exactly 11 words means that no bitmap follows. That form has one extra word before the
        // target, so its fields sit one place later than below.
        if (p.words() == 11) {
            canvas.patternFill(QRectF(p.s(10), p.s(9), p.s(8), p.s(7)), p.u32(0));
            return;
        }
        const QRectF target(p.s(9), p.s(8), p.s(7), p.s(6));
        const QRectF source(p.s(5), p.s(4), p.s(3), p.s(2));
        canvas.image(bitmap(p.bytesFrom(10), canvas), target, source, p.u32(0));
        return;
    }
    case 0x0F43: { // stretched bitmap with its colour use
        // The additional word at position 2 moves the fields one place on from those of 0x0B41.
        const QRectF target(p.s(10), p.s(9), p.s(8), p.s(7));
        const QRectF source(p.s(6), p.s(5), p.s(4), p.s(3));
        canvas.image(bitmap(p.bytesFrom(11), canvas), target, source, p.u32(0));
        return;
    }
    case 0x0940: { // bitmap copied unscaled
        if (p.words() == 9) {
            canvas.patternFill(QRectF(p.s(8), p.s(7), p.s(6), p.s(5)), p.u32(0));
            return;
        }
        const QRectF target(p.s(7), p.s(6), p.s(5), p.s(4));
        // The record holds a single size, used for both source and target, which keeps the copy
        // unscaled.
        const QRectF source(p.s(3), p.s(2), p.s(5), p.s(4));
        canvas.image(bitmap(p.bytesFrom(8), canvas), target, source, p.u32(0));
        return;
    }
    default:
        return;
    }
}

} // namespace

bool WmfPlayer::recognises(QByteArrayView data) {
    const ByteView v(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()));
    return headerValid(v, headerStart(v));
}

std::optional<WmfPlayer::Frame> WmfPlayer::frame(QByteArrayView data) {
    const ByteView v(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()));
    const int64_t start = headerStart(v);
    if (!headerValid(v, start)) return std::nullopt;
    if (start > 0) {
        // These reads need no bounds check of their own, since headerValid has covered the bytes
        // up to the end of the second header.
        const auto s = [&](int64_t at) { return double(int16_t(v.u16(at))); };
        const QRectF box(QPointF(s(6), s(8)), QPointF(s(10), s(12)));
        const double inch = v.u16(14);
        // An empty or reversed box, or 0 units per inch, falls through to the search of the
        // records. A box 2880 units wide at 1440 per inch is 2 inches.
        if (box.isValid() && inch > 0) return Frame{box, inch};
    }
    // Without a placeable header the first window the records set is the frame.
    std::optional<QPointF> origin;
    int64_t pos = start + kHeaderBytes;
    while (v.has(pos, 6)) {
        // Sizes count 16-bit words, header included. The 64-bit product cannot overflow, and the
        // smallest record, 3 words, is 6 bytes.
        const int64_t size = int64_t(v.u32(pos)) * 2;
        const uint16_t function = v.u16(pos + 4);
        if (size < 6 || !v.has(pos, size) || function == 0) break;
        const Params p(ByteView(v.data() + pos + 6, size_t(size - 6)));
        if (function == 0x020B && !origin) origin = p.point(0);
        if (function == 0x020C) {
            const QPointF e = p.point(0);
            // Only an origin set before the first extent counts; without one the frame starts at
            // 0, 0.
            const QRectF box(origin.value_or(QPointF()), QSizeF(e.x(), e.y()));
            // Normalising is for the test only, so negative extents are accepted and returned with
            // their sign. A zero side ends the search with no frame.
            if (box.normalized().isEmpty()) return std::nullopt;
            return Frame{box, 96};
        }
        pos += size;
    }
    return std::nullopt;
}

void WmfPlayer::play(QByteArrayView data, MetafileCanvas& canvas) {
    const ByteView v(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size()));
    const int64_t start = headerStart(v);
    if (!headerValid(v, start)) return;
    // The table has to be sized before the first record, because creating records ask for free
    // slots at once.
    canvas.setTableSize(v.u16(start + 10));
    int64_t pos = start + kHeaderBytes;
    while (v.has(pos, 6) && !canvas.exhausted()) {
        const int64_t size = int64_t(v.u32(pos)) * 2;
        const uint16_t function = v.u16(pos + 4);
        // A record too short to advance, or longer than the data, ends the picture.
        if (size < 6 || !v.has(pos, size) || function == 0) break;
        playRecord(function, Params(ByteView(v.data() + pos + 6, size_t(size - 6))), canvas);
        pos += size;
    }
}

} // namespace korvane
