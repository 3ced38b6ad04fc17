/*
 * Draws rows of icon, bold caption and second line into an off-screen image, which paintEvent only
 * copies to the screen. A change of look therefore shows after redraw, or after appendItem's
 * shortcut for one new row. Rows and the selected index count from 1, and index 0 matches no row.
 * rowTop and itemAt turn places into pixels and back, and must agree on the band edges. The bar
 * and the wheel move m_scrollPos within the limit updateRange sets, and selection goes through
 * setListIndex, which reports to ListIndexChange.
 */
#include "controls/lists/PictureList.h"

#include "controls/scrollbar/ScrollBar.h"
#include "core/PathResolver.h"
#include "toolkit/ColourKit.h"
#include "toolkit/ListRowText.h"
#include "toolkit/MouseArguments.h"
#include "toolkit/OleColor.h"
#include "toolkit/PictureLoader.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

// A colour for a row fill: a colour that names nothing (high bits other than a system colour)
// fills yellow.
QColor fillColour(int32_t ole) {
    // 0x80000005 has no bit in the mask and is translated as a system colour; 0x80000105 leaves
    // 0x100 and gives yellow.
    if (ole < 0 && (uint32_t(ole) & 0x7FFFFF00u) != 0) return QColor(255, 255, 0);
    return OleColor::toQColor(ColourKit::translate(ole));
}

} // namespace

PictureList::PictureList(QWidget* parent) : Control(parent), m_bar(new ScrollBar(this)) {
    setFocusPolicy(Qt::ClickFocus);
    m_bar->hide();
    // The bar stands along the right edge and scrolls the rows up and down.
    m_bar->setOrientation(1);
    auto follow = [this] { setScrollPosition(m_bar->Value()); };
    m_bar->scrollEvents().Change = follow;
    m_bar->scrollEvents().Scroll = follow;
    Color2 = 0;
}

PictureList::~PictureList() = default;

// place counts from 0 at the first visible row. Each top is rounded from the full product, so
// rounding errors do not add up down the list.
int PictureList::rowTop(int64_t place) {
    return int(std::nearbyint(double(place) * kRowPitch));
}

int64_t PictureList::itemAt(double y) const {
    // Bands overlap and later rows are drawn over earlier ones, so a point belongs to the last
    // row whose band starts at or above it.
    const double pixel = std::nearbyint(y);
    // The division is a first guess, and the loops correct it where rowTop has rounded an edge.
    // For y = 0 the guess is -1, which ends as place 0.
    int64_t place = int64_t(std::floor((pixel - 1) / kRowPitch));
    while (rowTop(place + 1) + 1 <= pixel)
        ++place;
    while (place > 0 && rowTop(place) + 1 > pixel)
        --place;
    if (place < 0) place = 0;
    // Place 2 at scroll position 5 is row 8. The result can lie beyond the last row, so a caller
    // has to compare it with ListCount().
    return place + m_scrollPos + 1;
}

// There is no range check, and the callback runs even when the index stays the same. The surface
// is redrawn first, so the owner's code finds the new selection already drawn.
void PictureList::setListIndex(int32_t index) {
    m_listIndex = index;
    redraw();
    if (ListIndexChange) ListIndexChange();
}

void PictureList::setSecBackColor(int32_t colour) {
    m_secBackColor = colour;
    redraw();
}

void PictureList::setSelectBackColor(int32_t colour) {
    m_selectBackColor = colour;
    redraw();
}

void PictureList::setSelectForeColor(int32_t colour) {
    m_selectForeColor = colour;
    redraw();
}

void PictureList::setBackColor(int32_t colour) {
    m_backColor = colour;
    redraw();
}

void PictureList::setForeColor(int32_t colour) {
    m_foreColor = colour;
    redraw();
}

QString PictureList::ItemKey(int32_t index) const {
    return index >= 1 && index <= ListCount() ? m_items[size_t(index - 1)].key : QString();
}

bool PictureList::setItemKey(int32_t index, const QString& key) {
    if (index < 1 || index > ListCount()) return false;
    m_items[size_t(index - 1)].key = key;
    return true;
}

QString PictureList::Caption(int32_t index) const {
    return index >= 1 && index <= ListCount() ? m_items[size_t(index - 1)].caption : QString();
}

// Only the stored text changes; the surface keeps the old caption until the next redraw.
bool PictureList::setCaption(int32_t index, const QString& caption) {
    if (index < 1 || index > ListCount()) return false;
    m_items[size_t(index - 1)].caption = ListRowText::shown(caption);
    return true;
}

void PictureList::AddItem(const QString& caption, const QString& text, const QString& key,
                          const QString& pictureFile) {
    Item item{ListRowText::shown(caption), ListRowText::shown(text), key, pictureFile, Picture()};
    // The file is read once when the row is added; a file that cannot be read gives no picture.
    if (!pictureFile.isEmpty())
        item.picture = PictureLoader::LoadPicture(pictureFile).value_or(Picture());
    appendItem(std::move(item));
}

void PictureList::appendItem(Item item) {
    m_items.push_back(std::move(item));
    // Drawing just the new row works only while the earlier rows stay where they are. If
    // updateRange moves the scroll position, or there is no surface yet, everything is drawn
    // again.
    const int32_t position = m_scrollPos;
    updateRange();
    if (position != m_scrollPos || m_surface.isNull()) {
        redraw();
        return;
    }
    // The new row is drawn into the surface as it stands; rows below the surface are not.
    const int top = rowTop(int64_t(ListCount()) - m_scrollPos - 1);
    if (top <= m_surface.height()) {
        QPainter painter(&m_surface);
        drawItem(painter, ListCount());
        update();
    }
}

// The redraw also runs updateRange, which with no rows brings the scroll position back to 0.
void PictureList::Clear() {
    m_items.clear();
    redraw();
}

// Ten rows with four visible give a maximum of 6; three rows give -1, which becomes 0. A position
// beyond the new maximum is pulled back to it.
void PictureList::updateRange() {
    const int64_t max = int64_t(ListCount()) - m_visibleRows;
    m_scrollMax = max > 0 ? int32_t(max) : 0;
    if (m_scrollPos > m_scrollMax) m_scrollPos = m_scrollMax;
}

void PictureList::setScrollPosition(int32_t position) {
    m_scrollPos = qBound(0, position, m_scrollMax);
    redraw();
}

// Neither adding rows nor resizing calls this, so the owner has to once both are settled; until
// then the bar keeps its old range.
void PictureList::gotbar() {
    if (m_scrollMax < 1) {
        m_bar->hide();
        return;
    }
    m_bar->setMinValue(0);
    m_bar->setMaxValue(m_scrollMax);
    m_bar->show();
}

void PictureList::redraw() {
    const int w = qMax(1, width());
    const int h = qMax(1, height());
    // Only whole bands count as visible. updateRange works from this number, so it has to be set
    // first.
    m_visibleRows = height() / kBandHeight;
    updateRange();
    if (m_surface.size() != QSize(w, h)) m_surface = QImage(w, h, QImage::Format_RGB32);
    m_surface.fill(fillColour(m_backColor));
    QPainter painter(&m_surface);
    // Only the rows that reach into the surface are drawn: the ones below it would fall outside.
    const int64_t lastPlace = int64_t(std::ceil(h / kRowPitch)) + 1;
    // If h / kRowPitch rounds up to 6, lastPlace is 7, and at scroll position 10 rows 11 to 18 are
    // drawn, or fewer if the list ends sooner. The rising order lets each row overlap the one
    // before, as itemAt assumes.
    const int64_t last = qMin<int64_t>(ListCount(), m_scrollPos + lastPlace + 1);
    for (int64_t number = int64_t(m_scrollPos) + 1; number <= last; ++number)
        drawItem(painter, int32_t(number));
    update();
}

QImage PictureList::iconOf(const Item& item, int32_t number, bool) const {
    if (item.picture.Type() == Picture::None) return QImage();
    // The picture is composed over the row's stripe colour into an opaque 32 x 32 block.
    QImage block(32, 32, QImage::Format_RGB32);
    // The block is opaque and takes no account of the selection, so on a selected row the
    // picture's transparent parts still show the stripe colour.
    block.fill(fillColour(number % 2 == 0 ? Color2 : m_backColor));
    QPainter painter(&block);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, 32, 32), PictureLoader::toImage(item.picture));
    return block;
}

// number must lie between 1 and ListCount(), as it is used unchecked.
void PictureList::drawItem(QPainter& painter, int32_t number) {
    const Item& item = m_items[size_t(number - 1)];
    const int top = rowTop(int64_t(number) - m_scrollPos - 1);
    const int right = textRight();
    // The band starts one pixel below rowTop, the same edge itemAt tests, so the two must change
    // together. It ends where the bar's column begins.
    const QRect band(0, top + 1, right, kBandHeight);
    if (number % 2 == 0) painter.fillRect(band, fillColour(Color2));
    const bool selected = number == m_listIndex;
    if (selected) painter.fillRect(band, fillColour(m_selectBackColor));
    const QImage icon = iconOf(item, number, selected);
    if (!icon.isNull()) {
        // Magenta is the key colour and stays out; every other pixel is laid over the row with
        // its own alpha, so a soft icon edge blends with the row's fill.
        QImage source = icon.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                if (source.pixel(x, y) == kMagenta) source.setPixel(x, y, 0);
            }
        // The icon covers x 2 to 33, which leaves eight pixels free before the text at 42.
        painter.drawImage(QPoint(2, top + 5), source, QRect(0, 0, 32, 32));
    }
    painter.setPen(
        OleColor::toQColor(ColourKit::translate(selected ? m_selectForeColor : m_foreColor)));
    QFont font = this->font();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    font.setBold(true);
    painter.setFont(font);
    // Both lines are centred in boxes of equal height; shifting one up by 6 and the other down by
    // 6 sets them 12 pixels apart.
    painter.drawText(QRect(42, top - 6, qMax(0, right - 42), kBandHeight), flags, item.caption);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(42, top + 6, qMax(0, right - 42), kBandHeight), flags, item.text);
}

void PictureList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void PictureList::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    m_bar->setGeometry(textRight(), 0, kBarWidth, height());
    redraw();
}

void PictureList::mousePressEvent(QMouseEvent* event) {
    // Noted for every button, because mouseReleaseEvent tests it; buttons other than the left one
    // then neither select nor raise MouseDown.
    m_lastButton = MouseArguments::button(event->button());
    if (event->button() != Qt::LeftButton) return;
    const int32_t previous = m_listIndex;
    const int64_t under = itemAt(event->position().y());
    m_pressHitRow = under <= ListCount();
    // Stays set through both setListIndex calls, so a ListIndexChange handler can tell a press
    // from a key and leave the work to the click.
    m_inPress = true;
    // The row under the pointer is selected; below the last row the selection goes back.
    setListIndex(int32_t(qMin<int64_t>(under, std::numeric_limits<int32_t>::max())));
    if (!m_pressHitRow) setListIndex(previous);
    m_inPress = false;
    raiseMouseDown(m_lastButton, MouseArguments::shift(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void PictureList::mouseReleaseEvent(QMouseEvent* event) {
    raiseMouseUp(MouseArguments::button(event->button()), MouseArguments::shift(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
    // The release that ends a double-click is no second click.
    const bool endsDoubleClick = releaseEndsDoubleClick(*event);
    // A release outside the widget gives no click. A press below the last row still does, so a
    // handler that acts on a row has to ask lastPressHitRow.
    if (m_lastButton == 1 && event->button() == Qt::LeftButton && !endsDoubleClick &&
        rect().contains(event->position().toPoint())) {
        raiseClick();
        if (ItemClick) ItemClick(m_listIndex);
    }
}

// Qt sends this in place of the second press, so the selection stays as it is and the button has
// to be noted here as well.
void PictureList::mouseDoubleClickEvent(QMouseEvent* event) {
    m_lastButton = MouseArguments::button(event->button());
    noteDoubleClick(*event);
    if (event->button() == Qt::LeftButton) raiseDblClick();
}

void PictureList::mouseMoveEvent(QMouseEvent* event) {
    raiseMouseMove(MouseArguments::button(event->buttons()),
                   MouseArguments::shift(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

// These changes happen outside a press, so the owner can act on them at once. Home and End report
// even if their row is already selected; the arrows do nothing at the ends.
void PictureList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Home:
        setListIndex(1);
        break;
    case Qt::Key_End:
        setListIndex(ListCount());
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (m_listIndex < ListCount()) setListIndex(m_listIndex + 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (m_listIndex > 1) setListIndex(m_listIndex - 1);
        break;
    default:
        Control::keyPressEvent(event);
        return;
    }
}

void PictureList::wheelEvent(QWheelEvent* event) {
    constexpr int kNotch = 120;
    const int linesPerNotch = std::max(1, QApplication::wheelScrollLines());
    m_wheelTurn += event->angleDelta().y();
    // Small turns add up until they make a row. At 3 lines per notch a turn of 50 gives 50 * 3 /
    // 120 = 1 row, which uses up 40 and leaves 10 for the next event.
    const int rows = int(int64_t(m_wheelTurn) * linesPerNotch / kNotch);
    if (rows == 0) return;
    m_wheelTurn -= int(int64_t(rows) * kNotch / linesPerNotch);
    // Turning the wheel away from the user goes back toward the first rows.
    const auto target = int32_t(std::clamp<int64_t>(int64_t(m_scrollPos) - rows, 0, m_scrollMax));
    if (target == m_scrollPos) return;
    if (m_bar->isVisibleTo(this)) m_bar->setValue(target);
    // The bar's Change handler may already have moved the rows, and this test then saves a second
    // redraw; with the bar hidden, the move happens here.
    if (m_scrollPos != target) setScrollPosition(target);
}

void PictureList::readProperties(const PropertyBag& bag) {
    m_secBackColor = bag.ReadProperty("SecBackColor", 0xFEDCB6).toInt();
    m_selectBackColor = bag.ReadProperty("SelectBackColor", 0xFF0000).toInt();
    m_selectForeColor = bag.ReadProperty("SelectForeColor", 0xFFFFFF).toInt();
    m_backColor = bag.ReadProperty("BackColor", 0xFFFFFF).toInt();
    setEnabled(bag.ReadProperty("Enabled", true).toBool());
    setMousePointer(int16_t(bag.ReadProperty("MousePointer", 0).toInt()));
    m_foreColor = bag.ReadProperty("ForeColor", 0).toInt();
    StdFont f = Font();
    f.setBold(bag.ReadProperty("FontBold", false).toBool());
    f.setItalic(bag.ReadProperty("FontItalic", false).toBool());
    f.setName(bag.ReadProperty("FontName", QStringLiteral("Tahoma")).toString());
    f.setSize(bag.ReadProperty("FontSize", 8.25f).toFloat());
    f.setCharset(int16_t(bag.ReadProperty("FontCharset", 0).toInt()));
    setFont(f);
    // The stripe colour is not kept in the bag: each load makes it white, so another one has to be
    // set after loading.
    Color2 = 0xFFFFFF;
    redraw();
}

void PictureList::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("SelectBackColor", m_selectBackColor, 0xFF0000);
    bag.WriteProperty("SecBackColor", m_secBackColor, 0xFEDCB6);
    bag.WriteProperty("SelectForeColor", m_selectForeColor, 0xFFFFFF);
    bag.WriteProperty("BackColor", m_backColor, 0xFFFFFF);
    bag.WriteProperty("Enabled", isEnabled(), true);
    bag.WriteProperty("MousePointer", MousePointer(), 0);
    bag.WriteProperty("ForeColor", m_foreColor, 0);
    bag.WriteProperty("FontBold", FontBold(), false);
    bag.WriteProperty("FontItalic", FontItalic(), false);
    // The defaults given here for name and size differ from those in readProperties, which falls
    // back to Tahoma at 8.25.
    bag.WriteProperty("FontName", FontName(), QString());
    bag.WriteProperty("FontSize", FontSize(), 0.0f);
    bag.WriteProperty("FontCharset", FontCharset(), 0);
}

const PropertyTable& PictureList::propertyTable() const {
    static const PropertyTable table = [] {
        using P = PictureList;
        PropertyTable t(&Control::commonTable());
        t.add<P>("ListIndex", &P::ListIndex, &P::setListIndex, false)
            .addReadOnly<P>("ListCount", &P::ListCount)
            .add<P>("SecBackColor", &P::SecBackColor, &P::setSecBackColor)
            .add<P>("SelectBackColor", &P::SelectBackColor, &P::setSelectBackColor)
            .add<P>("SelectForeColor", &P::SelectForeColor, &P::setSelectForeColor)
            .add<P>("BackColor", &P::BackColor, &P::setBackColor)
            .add<P>("ForeColor", &P::ForeColor, &P::setForeColor)
            .add<P>(
                "Color2", [](const P& p) { return p.Color2; },
                [](P& p, const int32_t& c) {
                    // A plain field has no setter of its own, so the table adds the redraw that
                    // makes the new stripe colour visible.
                    p.Color2 = c;
                    p.redraw();
                });
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
