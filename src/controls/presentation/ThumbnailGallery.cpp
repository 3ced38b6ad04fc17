/*
 * Shows a folder's pictures as a scrolling grid of captioned thumbnails that worker threads make.
 * strtload lists the folder, lays out the cells and starts workers sharing one Delivery; they
 * queue their results, and takeThumbnails moves these into m_entries on the interface thread.
 * Drawing and hit testing use m_layout with m_layoutLevel, both fixed at the last load, so a new
 * Text changes the grid only at the next strtload. A mouse press picks a picture and the release
 * runs its script. Entries may be replaced only after cancelWork has detached the running
 * Delivery.
 */
#include "controls/presentation/ThumbnailGallery.h"

#include "controls/presentation/GalleryScrollBar.h"
#include "controls/presentation/PictureFolder.h"
#include "controls/presentation/ThumbnailDecoder.h"
#include "controls/presentation/ThumbnailWorkers.h"
#include "core/Conversions.h"
#include "toolkit/ActionRunner.h"
#include "toolkit/ColourKit.h"
#include "toolkit/PropertyBag.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>
#include <utility>

namespace korvane {

namespace {

// The bar has this range whatever the height of the content; offset turns its value into pixels.
constexpr double kBarMax = 10000;
// The longest time one hand-over of made thumbnails holds the event loop.
constexpr qint64 kHandOverSliceMs = 8;

QColor colourOf(int32_t oleColour) {
    return QColor::fromRgba(ColourKit::toPixel(ColourKit::translate(oleColour)));
}

// The workers that make thumbnails, apart from the pool the drawing code shares.
QThreadPool& thumbnailPool() {
    // Built on first use and shared by all galleries; its destructor at program end waits for
    // tasks still running.
    static QThreadPool pool;
    return pool;
}

// Counts decodes begun by all galleries together and is never reset.
std::atomic<qint64> thumbnailsBegun = 0;

int mouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The keys add up as bits: Shift with Alt gives 1 + 4 = 5.
int shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

// The work of one start, shared by its workers and the gallery. A few workers take the files in
// order (so the top of the grid comes first) and put what they made in a queue; the first result
// of an empty queue asks the event loop once to hand the queue to the gallery. So a folder of
// thousands of files costs the loop neither thousands of queued tasks nor thousands of events.
// Only the interface thread reads and clears the gallery pointer.
struct ThumbnailGallery::Delivery {
    struct Made {
        int index;
        ThumbnailDecoder::Result result;
    };

    ThumbnailGallery* gallery = nullptr;
    std::atomic<bool> cancelled = false;
    // strtload fills in the listing and the side before it starts the first worker, and nothing
    // changes them afterwards, so the workers read them without the lock.
    PictureFolder::Listing listing;
    int side = 0;
    std::atomic<int> next = 0;

    QMutex mutex;
    std::deque<Made> ready;
    // Guarded by the mutex like the queue. True from the first result put in until takeThumbnails
    // finds the queue empty, so a burst of results leads to one request.
    bool handOverAsked = false;

    // A worker: makes thumbnails until none is left or the start is dropped.
    static void work(const std::shared_ptr<Delivery>& self) {
        const int count = int(self->listing.names.size());
        while (!self->cancelled) {
            // The atomic increment gives each index to exactly one worker. The counter may run
            // past count, by one for each worker that finds nothing left.
            const int index = self->next++;
            if (index >= count) return;
            ++thumbnailsBegun;
            ThumbnailDecoder::Result made =
                ThumbnailDecoder::decode(self->listing.pathOf(index), self->side);
            // The start may have been dropped during a long decode; the result is then thrown
            // away.
            if (self->cancelled) return;
            bool ask = false;
            {
                const QMutexLocker lock(&self->mutex);
                self->ready.push_back({index, std::move(made)});
                // exchange returns the old value: false for the first result, which makes this
                // worker ask, and true for those after it.
                ask = !std::exchange(self->handOverAsked, true);
            }
            // Asked after the lock is released, so the interface thread does not meet a mutex
            // still held for the asking.
            if (ask) askHandOver(self);
        }
    }

    static void askHandOver(const std::shared_ptr<Delivery>& self) {
        // The call is addressed to the application object and holds its own share of the Delivery,
        // so it can still run after the gallery is gone; it then finds a null gallery pointer and
        // does nothing.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self->gallery) self->gallery->takeThumbnails();
            },
            Qt::QueuedConnection);
    }
};

ThumbnailGallery::ThumbnailGallery(QWidget* parent)
    : Control(parent), m_bar(new GalleryScrollBar(this)) {
    m_bar->setMax(kBarMax);
    m_bar->onChange = [this] {
        if (!m_entries.empty()) update();
    };
}

int ThumbnailWorkers::running() {
    return thumbnailPool().activeThreadCount();
}

qint64 ThumbnailWorkers::begun() {
    return thumbnailsBegun;
}

ThumbnailGallery::~ThumbnailGallery() {
    // Does not wait for the workers: they share ownership of the Delivery and end by themselves
    // after the picture in hand.
    cancelWork();
}

void ThumbnailGallery::cancelWork() {
    if (!m_delivery) return;
    // Stops the workers, including tasks the pool has not started yet, which return at their first
    // check. Clearing the gallery pointer as well turns a hand-over already queued into a no-op.
    m_delivery->cancelled = true;
    m_delivery->gallery = nullptr;
    m_delivery.reset();
}

bool ThumbnailGallery::setText(const QString& text) {
    // Kept even when refused, so Text reads back as it was set while m_level stays at the last
    // valid level. Rounding comes before the range check: 2.5 becomes 2, 5.4 becomes 5, and 0.5
    // becomes 0 and is refused.
    m_levelText = text;
    const std::optional<double> number = conv::toDouble(text);
    if (!number) return false;
    const double level = conv::roundHalfEven(*number);
    if (level < 1 || level > 5) return false;
    m_level = int(level);
    return true;
}

void ThumbnailGallery::setBackColor(int32_t colour) {
    m_backColor = colour;
    update();
}

void ThumbnailGallery::setForeColor(int32_t colour) {
    m_foreColor = colour;
    update();
}

bool ThumbnailGallery::setBorderStyle(int16_t style) {
    if (style != 0 && style != 1) return false;
    m_borderStyle = style;
    update();
    return true;
}

void ThumbnailGallery::strtload() {
    setText(m_levelText);
    if (pathflder.isEmpty()) return;
    std::optional<PictureFolder::Listing> listing =
        PictureFolder::list(PictureFolder::under(m_applicationFolder, pathflder), kPattern);
    // A folder that cannot be read keeps the gallery as it is.
    if (!listing) return;
    // Comes after the listing has succeeded, so an unreadable folder does not stop a load under
    // way, and before the entries are cleared, because results of the old folder carry indexes
    // that would land on the new one's entries.
    cancelWork();
    m_folder = listing->folder;
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_layout = {};
    m_selected = -1;
    m_made = 0;
    m_loadingCaption.clear();
    // A new folder is shown from its top.
    m_bar->setValue(0);
    const int count = int(listing->names.size());
    if (count == 0) {
        update();
        return;
    }
    m_totalCaption = QStringLiteral("Total : %1 item(s)").arg(count);
    m_entries.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        m_entries[size_t(i)].name = listing->names.at(i);
    m_layoutLevel = m_level;
    m_layout = GalleryGeometry::place(count, m_layoutLevel, barLeft());
    m_bar->setVisible(m_layout.contentHeight > height());
    // The total is the last index, not the count: ten files run from "0/9" to "9/9", and
    // takeThumbnails clears the caption once the tenth is in.
    m_loadingCaption = QStringLiteral("Generating 0/%1").arg(count - 1);

    m_delivery = std::make_shared<Delivery>();
    m_delivery->gallery = this;
    m_delivery->listing = std::move(*listing);
    m_delivery->side = GalleryGeometry::cellSize(m_layoutLevel);
    // The clamp needs count to be at least 1, which the return for an empty folder ensures. With 8
    // threads and 3 files, 3 workers start.
    const int workers = std::clamp(thumbnailPool().maxThreadCount(), 1, count);
    for (int i = 0; i < workers; ++i)
        thumbnailPool().start([delivery = m_delivery] { Delivery::work(delivery); });
    update();
}

void ThumbnailGallery::takeThumbnails() {
    // The thumbnails ready now, but no more than a short slice of the loop's time: the rest
    // waits for the next turn of the loop, so that input and painting go on in between.
    const std::shared_ptr<Delivery> delivery = m_delivery;
    // The local share of the Delivery matters because deliver calls onThumbnail, whose handler may
    // call strtload. That replaces m_delivery and clears the old gallery pointer, and the loop
    // condition then ends this hand-over.
    QElapsedTimer slice;
    slice.start();
    while (delivery && delivery->gallery == this && slice.elapsed() < kHandOverSliceMs) {
        std::optional<Delivery::Made> made;
        {
            // Held only while one result is taken out, so workers can go on queueing while deliver
            // and its handler run.
            const QMutexLocker lock(&delivery->mutex);
            if (delivery->ready.empty()) {
                // Cleared under the same lock as the empty check. Otherwise a worker could add a
                // result in between, see the flag still set and not ask, leaving that result
                // stranded.
                delivery->handOverAsked = false;
                break;
            }
            made = std::move(delivery->ready.front());
            delivery->ready.pop_front();
        }
        deliver(made->index, std::move(made->result.thumbnail), made->result.pictureSize);
    }
    // The flag is still set when time runs out, so no worker will ask; the next turn has to be
    // requested here.
    if (delivery && delivery->gallery == this && slice.elapsed() >= kHandOverSliceMs)
        Delivery::askHandOver(delivery);
    const int count = int(m_entries.size());
    m_loadingCaption =
        m_made >= count ? QString() : QStringLiteral("Generating %1/%2").arg(m_made).arg(count - 1);
    update();
}

void ThumbnailGallery::deliver(int index, QImage thumbnail, QSize pictureSize) {
    if (index < 0 || size_t(index) >= m_entries.size()) return;
    Entry& entry = m_entries[size_t(index)];
    entry.size = GalleryGeometry::fit(pictureSize, GalleryGeometry::cellSize(m_layoutLevel));
    entry.thumbnail = std::move(thumbnail);
    // A picture that could not be decoded counts too, otherwise the loading caption would never go
    // away.
    ++m_made;
    // Comes last because a handler that reloads the gallery empties m_entries and leaves the entry
    // reference dangling.
    if (onThumbnail) onThumbnail(index);
}

int ThumbnailGallery::barLeft() const {
    return width() - GalleryScrollBar::kWidth - 1;
}

int ThumbnailGallery::offset() const {
    // isHidden tells of the bar's own state; isVisible would also be false while the gallery
    // itself is not on screen.
    if (m_bar->isHidden() || !m_bar->isEnabled()) return 0;
    return GalleryGeometry::scrollOffset(m_bar->Value(), m_bar->Max(), m_layout.contentHeight,
                                         height());
}

void ThumbnailGallery::drawGrid(QPainter& painter) {
    const int step = GalleryGeometry::pitch(m_layoutLevel);
    const int top = offset();
    const int columns = std::max(1, (width() - GalleryScrollBar::kWidth) / step);
    const size_t first = size_t(std::max(0, top / step * columns));
    painter.setFont(font());
    for (size_t i = first; i < m_entries.size() && i < m_layout.cells.size(); ++i) {
        const QPoint cell = m_layout.cells[i];
        const int y = cell.y() - top;
        // Ending the loop here relies on the cells running from top to bottom; a cell wholly above
        // the view is only skipped.
        if (height() < y) break;
        if (y <= -step) continue;
        const Entry& entry = m_entries[i];
        const int w = entry.size.width();
        const int h = entry.size.height();
        // Centres the picture in the cell, leaving out 20 pixels at the foot for the name. With a
        // step of 120, an 80x60 picture gets dx = 20 and dy = (120 - 20 - 60) / 2 = 20.
        const int dx = int(conv::roundHalfEven((step - w) / 2.0));
        const int dy = int(conv::roundHalfEven((step - 20 - h) / 2.0));
        if (int(i) == m_selected) {
            // The second fill is inset by one pixel, which leaves the first visible as a thin
            // edge.
            painter.fillRect(cell.x(), y, step, step, colourOf(kSelectedEdge));
            painter.fillRect(cell.x() + 1, y + 1, step - 2, step - 2, colourOf(colorselect));
        }
        const int left = cell.x() + dx;
        const int picTop = y + dy;
        // Three fills, each covering the middle of the one before, leave a grey line of one pixel,
        // a white band of two and an inner grey line of one. Without a thumbnail the innermost
        // grey stays as a placeholder.
        painter.fillRect(left - 4, picTop - 4, w + 8, h + 8, QColor(0x80, 0x80, 0x80));
        painter.fillRect(left - 3, picTop - 3, w + 6, h + 6, Qt::white);
        painter.fillRect(left - 1, picTop - 1, w + 2, h + 2, QColor(0x80, 0x80, 0x80));
        if (!entry.thumbnail.isNull())
            painter.drawImage(QRect(left, picTop, w, h), entry.thumbnail);
        painter.setPen(colourOf(m_foreColor));
        painter.drawText(QRect(cell.x(), y + step - GalleryGeometry::kCaptionBand, step,
                               GalleryGeometry::kCaptionBand),
                         Qt::AlignCenter | Qt::TextSingleLine, entry.name);
    }
}

void ThumbnailGallery::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(m_backColor));
    drawGrid(painter);
    if (m_borderStyle == 1) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, so
        // it is shrunk by one to keep them within the control.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QImage ThumbnailGallery::surfaceImage() {
    // grab renders child widgets too, so a visible scroll bar is part of the image.
    return grab().toImage();
}

void ThumbnailGallery::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    m_bar->setGeometry(barLeft(), 0, GalleryScrollBar::kWidth, std::max(0, height() - 1));
}

void ThumbnailGallery::mousePressEvent(QMouseEvent* event) {
    // Cleared for every button: after a right press the names are empty, though the highlighted
    // cell stays, and onMouseDown is not called.
    fileselectedname.clear();
    purefilename.clear();
    m_caption.clear();
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    m_selected = GalleryGeometry::hitTest(m_layout, m_layoutLevel, offset(), height(), at);
    update();
    // The names are set before onMouseDown so that its handler can read the new pick.
    if (m_selected >= 0 && size_t(m_selected) < m_entries.size()) {
        purefilename = m_entries[size_t(m_selected)].name;
        fileselectedname = m_folder + QLatin1Char('/') + purefilename;
    }
    if (onMouseDown) onMouseDown(1, shiftState(event->modifiers()), float(at.x()), float(at.y()));
}

void ThumbnailGallery::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(mouseButton(event->button()), shiftState(event->modifiers()), float(at.x()),
                  float(at.y()));
    // The release that ends a double-click runs the picked picture's actions no second time.
    if (releaseEndsDoubleClick(*event)) return;
    // Looked up after onMouseUp has run, so a handler that changes purefilename also changes which
    // script is found.
    const std::optional<QString> script = m_scripts.scriptFor(purefilename);
    if (script) ActionRunner::runScript(m_runner, *script);
}

void ThumbnailGallery::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double-click as this event instead of a press. It is noted
    // first, for the release to recognise, and then handled as a normal press, so picking and
    // onMouseDown still happen.
    noteDoubleClick(*event);
    mousePressEvent(event);
}

// The setters are used so that a stored level or border style out of range is refused and the
// present one stays. The defaults are repeated in writeProperties and must be changed in both
// places.
void ThumbnailGallery::readProperties(const PropertyBag& bag) {
    m_storedEnabled = bag.ReadProperty("Enabled", false).toBool();
    m_backStyle = int16_t(bag.ReadProperty("BackStyle", 0).toInt());
    setText(bag.ReadProperty("Text", QStringLiteral("3")).toString());
    setBackColor(bag.ReadProperty("BackColor", int32_t(0x80000005)).toInt());
    setForeColor(bag.ReadProperty("ForeColor", int32_t(0x80000008)).toInt());
    setBorderStyle(int16_t(bag.ReadProperty("BorderStyle", 1).toInt()));
}

void ThumbnailGallery::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Enabled", m_storedEnabled, false);
    bag.WriteProperty("BackStyle", m_backStyle, 0);
    // Writes the text as it was set, not the level in use, so a refused text survives saving.
    bag.WriteProperty("Text", m_levelText, QStringLiteral("3"));
    bag.WriteProperty("BackColor", m_backColor, int32_t(0x80000005));
    bag.WriteProperty("ForeColor", m_foreColor, int32_t(0x80000008));
    bag.WriteProperty("BorderStyle", m_borderStyle, 1);
}

const PropertyTable& ThumbnailGallery::propertyTable() const {
    // Built once, on the first call, and shared by all galleries; the accessors therefore take the
    // gallery as an argument and capture nothing.
    static const PropertyTable table = [] {
        using C = ThumbnailGallery;
        PropertyTable t(&Control::commonTable());
        Control::addFontProperties(t);
        t.add<C>("Text", &C::Text, &C::setText)
            .add<C>("BackColor", &C::BackColor, &C::setBackColor)
            .add<C>("ForeColor", &C::ForeColor, &C::setForeColor)
            .add<C>("BorderStyle", &C::BorderStyle, &C::setBorderStyle)
            .add<C>("BackStyle", &C::BackStyle, &C::setBackStyle)
            .add<C>("Caption", &C::Caption, &C::setCaption, false)
            .add<C>(
                "pathflder", [](const C& c) { return c.pathflder; },
                [](C& c, const QString& v) { c.pathflder = v; }, false)
            .add<C>(
                "colorselect", [](const C& c) { return c.colorselect; },
                [](C& c, int32_t v) { c.colorselect = v; })
            .add<C>(
                "fileselectedname", [](const C& c) { return c.fileselectedname; },
                [](C& c, const QString& v) { c.fileselectedname = v; }, false)
            .add<C>(
                "purefilename", [](const C& c) { return c.purefilename; },
                [](C& c, const QString& v) { c.purefilename = v; }, false);
        t.addMethod<C>("strtload", [](C& c, const QVariantList&) -> std::optional<QVariant> {
            c.strtload();
            return QVariant();
        });
        t.addMethod<C>("goslid", [](C& c, const QVariantList& args) -> std::optional<QVariant> {
            // No value means the call was not carried out for want of a path; an empty QVariant
            // means it was, with nothing to return.
            if (args.isEmpty()) return std::nullopt;
            c.goslid(args.first().toString());
            return QVariant();
        });
        return t;
    }();
    return table;
}

} // namespace korvane
