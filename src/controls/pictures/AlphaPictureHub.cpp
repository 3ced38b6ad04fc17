/*
 * Keeps one hub per container widget, so that its pictures share a single holder of the hover. A
 * map finds the hub through a weak pointer, which does not keep it alive; shared pointers held
 * elsewhere do, and the destructor takes the map entry out.
 */
#include "controls/pictures/AlphaPictureHub.h"

#include "controls/pictures/AlphaPicture.h"

#include <QHash>

#include <algorithm>

namespace korvane {

namespace {

QHash<QWidget*, std::weak_ptr<AlphaPictureHub>>& hubs() {
    static QHash<QWidget*, std::weak_ptr<AlphaPictureHub>> map;
    return map;
}

} // namespace

AlphaPictureHub::~AlphaPictureHub() {
    if (m_container) hubs().remove(m_container);
}

std::shared_ptr<AlphaPictureHub> AlphaPictureHub::forContainer(QWidget* container) {
    if (container) {
        // An absent or expired entry locks to null, and a new hub then takes its place.
        if (auto existing = hubs().value(container).lock()) return existing;
    }
    std::shared_ptr<AlphaPictureHub> hub(new AlphaPictureHub(container));
    if (container) hubs().insert(container, hub);
    return hub;
}

int AlphaPictureHub::liveHubCount() {
    return int(hubs().size());
}

void AlphaPictureHub::endAllHovers() {
    // An exit handler may release hubs; each is kept for its own step.
    std::vector<std::shared_ptr<AlphaPictureHub>> live;
    // Gathered before any handler runs, because a hub released by a handler removes itself from
    // this map, which must not change during the loop.
    for (const std::weak_ptr<AlphaPictureHub>& hub : hubs())
        if (auto held = hub.lock()) live.push_back(std::move(held));
    for (const auto& hub : live)
        if (hub->m_captured) hub->setCapturedControl(nullptr);
}

void AlphaPictureHub::setCapturedControl(AlphaPicture* control) {
    AlphaPicture* previous = m_captured;
    // The previous holder's exit handler may unload it, and with it this hub's last holder.
    const std::shared_ptr<AlphaPictureHub> keep = shared_from_this();
    if (previous && previous != control) {
        // Cleared before the call, so that code run by the exit already finds no holder.
        m_captured = nullptr;
        previous->releaseMouseCapture();
    }
    m_captured = control;
}

void AlphaPictureHub::addRef(AlphaPicture* control) {
    // A repeated registration is ignored, so one removeRef undoes any number of addRef calls.
    if (!isRegistered(control)) m_registered.push_back(control);
}

void AlphaPictureHub::removeRef(AlphaPicture* control) {
    std::erase(m_registered, control);
    if (m_captured == control) m_captured = nullptr;
}

bool AlphaPictureHub::isRegistered(const AlphaPicture* control) const {
    return std::find(m_registered.begin(), m_registered.end(), control) != m_registered.end();
}

} // namespace korvane
