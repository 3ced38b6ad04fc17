#include "toolkit/DirectPaint.h"

#include <QBackingStore>
#include <QPainter>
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
    store->beginPaint(*area);
    {
        QPainter painter(device);
        painter.setClipRegion(*area);
        painter.translate(widget.mapTo(window, QPoint()));
        paint(painter);
    }
    store->endPaint();
    store->flush(*area, handle);
    return true;
}

} // namespace korvane
