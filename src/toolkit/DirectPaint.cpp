#include "toolkit/DirectPaint.h"

#include "toolkit/BackingStoreSharing.h"
#include "toolkit/GatheredSends.h"

#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace korvane {

namespace {

// Whether a visible widget among the children of `parent` stacked above `below` (all children
// when below is null) lies over `area`, in parent coordinates. Windows of their own do not count:
// they are not drawn into this backing store.
bool coveredFromAbove(const QWidget& parent, const QWidget* below, const QRegion& area) {
    const QObjectList& children = parent.children();
    qsizetype first = 0;
    if (below != nullptr) {
        first = children.indexOf(below) + 1;
        if (first == 0) return true;
    }
    for (qsizetype i = first; i < children.size(); ++i) {
        if (!children[i]->isWidgetType()) continue;
        const auto* sibling = static_cast<const QWidget*>(children[i]);
        if (!sibling->isWindow() && sibling->isVisible() && area.intersects(sibling->geometry()))
            return true;
    }
    return false;
}

// The part of `region` (widget coordinates) that shows, in the window's coordinates, when the
// widget alone is drawn there; nothing when a paint event is needed.
std::optional<QRegion> windowArea(const QWidget& widget, const QRegion& region) {
    if (widget.isWindow() || !widget.isVisible() || widget.internalWinId() != 0 ||
        !widget.testAttribute(Qt::WA_OpaquePaintEvent))
        return std::nullopt;
    QRegion area = region & widget.rect();
    if (coveredFromAbove(widget, nullptr, area)) return std::nullopt;
    const QWidget* level = &widget;
    while (!level->isWindow()) {
        if (!level->updatesEnabled() || !level->mask().isEmpty() ||
            level->graphicsEffect() != nullptr)
            return std::nullopt;
        const QWidget* parent = level->parentWidget();
        // A parent with a window of its own is flushed apart from the top-level window.
        if (!parent->isWindow() && parent->internalWinId() != 0) return std::nullopt;
        area.translate(level->pos());
        area &= parent->rect();
        if (coveredFromAbove(*parent, level, area)) return std::nullopt;
        level = parent;
    }
    if (!level->updatesEnabled()) return std::nullopt;
    return area;
}

} // namespace

bool DirectPaint::show(QWidget& widget, const QRegion& region, const Painter& paint) {
    const std::optional<QRegion> area = windowArea(widget, region);
    if (!area) return false;
    // Nothing of the region shows on the screen: there is nothing to draw.
    if (area->isEmpty()) return true;
    QWidget* window = widget.window();
    QWindow* handle = window->windowHandle();
    QBackingStore* store = window->backingStore();
    if (handle == nullptr || store == nullptr || !handle->isExposed() ||
        handle->surfaceType() != QSurface::RasterSurface)
        return false;
    QPaintDevice* device = store->paintDevice();
    // A backing store not yet of the window's size is made ready by the next paint event.
    if (device == nullptr || device->devType() != QInternal::Image ||
        !QRect(QPoint(), store->size()).contains(area->boundingRect()))
        return false;
    const QPoint origin = widget.mapTo(window, QPoint());
    const auto draw = [&] {
        QPainter painter(device);
        painter.setClipRegion(*area);
        painter.translate(origin);
        paint(painter);
    };
    const auto drawAnnounced = [&] {
        store->beginPaint(*area);
        draw();
        store->endPaint();
        GatheredSends::send(*window, *area);
    };
    auto* image = static_cast<QImage*>(device);
    BackingStoreSharing& record = BackingStoreSharing::of(*handle);
    switch (record.sharing(image->size())) {
    case BackingStoreSharing::Sharing::Shared:
        draw();
        GatheredSends::send(*window, *area);
        return true;
    case BackingStoreSharing::Sharing::Copied:
        drawAnnounced();
        return true;
    case BackingStoreSharing::Sharing::Unknown:
        break;
    }
    // The screen is read back once, where one pixel is one pixel of the store.
    if (image->devicePixelRatio() != 1) {
        record.learn(image->size(), BackingStoreSharing::Sharing::Copied);
        drawAnnounced();
        return true;
    }
    // The screen is read right after the send, which is therefore made at once.
    const QRect bounds = area->boundingRect();
    const QImage before = image->copy(bounds);
    draw();
    store->flush(*area, handle);
    const QImage after = image->copy(bounds);
    // A write that changed nothing tells nothing, and the screen is right either way.
    if (after == before) return true;
    const QImage onScreen = handle->screen() == nullptr
                                ? QImage()
                                : handle->screen()
                                      ->grabWindow(window->winId(), bounds.x(), bounds.y(),
                                                   bounds.width(), bounds.height())
                                      .toImage();
    const BackingStoreSharing::Sharing verdict =
        BackingStoreSharing::judge(before, after, onScreen);
    if (verdict == BackingStoreSharing::Sharing::Unknown) return true;
    record.learn(image->size(), verdict);
    // The server showed its own copy: the write is sent again, announced.
    if (verdict == BackingStoreSharing::Sharing::Copied) drawAnnounced();
    return true;
}

} // namespace korvane
