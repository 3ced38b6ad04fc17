#include "toolkit/DeferredInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>
#include <utility>

namespace korvane {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

const QPointingDevice* deviceOf(const QPointerEvent& event) {
    const QPointingDevice* device = event.pointingDevice();
    return device != nullptr ? device : QPointingDevice::primaryPointingDevice();
}

// A function that makes the event again as it is now.
std::function<std::unique_ptr<QEvent>()> remake(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        QPointer<const QPointingDevice> device = deviceOf(mouse);
        return [type = mouse.type(), local = mouse.position(), scene = mouse.scenePosition(),
                global = mouse.globalPosition(), button = mouse.button(), buttons = mouse.buttons(),
                modifiers = mouse.modifiers(), source = mouse.source(), device,
                time = mouse.timestamp()] {
            auto made = std::make_unique<QMouseEvent>(
                type, local, scene, global, button, buttons, modifiers, source,
                device ? device.get() : QPointingDevice::primaryPointingDevice());
            made->setTimestamp(time);
            return std::unique_ptr<QEvent>(std::move(made));
        };
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        QPointer<const QPointingDevice> device = deviceOf(wheel);
        return [local = wheel.position(), global = wheel.globalPosition(),
                pixels = wheel.pixelDelta(), angle = wheel.angleDelta(), buttons = wheel.buttons(),
                modifiers = wheel.modifiers(), phase = wheel.phase(), inverted = wheel.inverted(),
                source = wheel.source(), device, time = wheel.timestamp()] {
            auto made = std::make_unique<QWheelEvent>(
                local, global, pixels, angle, buttons, modifiers, phase, inverted, source,
                device ? device.get() : QPointingDevice::primaryPointingDevice());
            made->setTimestamp(time);
            return std::unique_ptr<QEvent>(std::move(made));
        };
    }
    case QEvent::Enter: {
        const auto& enter = static_cast<const QEnterEvent&>(event);
        QPointer<const QPointingDevice> device = deviceOf(enter);
        return [local = enter.position(), scene = enter.scenePosition(),
                global = enter.globalPosition(), device] {
            return std::unique_ptr<QEvent>(std::make_unique<QEnterEvent>(
                local, scene, global,
                device ? device.get() : QPointingDevice::primaryPointingDevice()));
        };
    }
    default: {
        // Keys, the pointer leaving, the context menu key: copies hold all they carry.
        std::shared_ptr<const QEvent> copy(event.clone());
        return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
    }
    }
}

// The buttons and keys held during a move, which a later move of the same holds stands for.
qint64 heldDuring(const QEvent& event) {
    if (event.type() != QEvent::MouseMove) return -1;
    const auto& move = static_cast<const QMouseEvent&>(event);
    return (qint64(move.buttons().toInt()) << 32) | qint64(move.modifiers().toInt());
}

// The event's point on the window and on the screen, for an event of the pointer.
struct PointerPoints {
    QPointF local;
    QPointF global;
};

std::optional<PointerPoints> pointerPoints(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter: {
        const auto& pointer = static_cast<const QSinglePointEvent&>(event);
        return PointerPoints{pointer.position(), pointer.globalPosition()};
    }
    default:
        return std::nullopt;
    }
}

// The event made again at another point of its window, the rest as it was.
std::unique_ptr<QEvent> movedTo(const QEvent& event, QPointF local) {
    switch (event.type()) {
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        auto made = std::make_unique<QWheelEvent>(
            local, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
            wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), deviceOf(wheel));
        made->setTimestamp(wheel.timestamp());
        return made;
    }
    case QEvent::Enter: {
        const auto& enter = static_cast<const QEnterEvent&>(event);
        return std::make_unique<QEnterEvent>(local, local, enter.globalPosition(), deviceOf(enter));
    }
    default: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        auto made = std::make_unique<QMouseEvent>(
            mouse.type(), local, mouse.scenePosition() + (local - mouse.position()),
            mouse.globalPosition(), mouse.button(), mouse.buttons(), mouse.modifiers(),
            mouse.source(), deviceOf(mouse));
        made->setTimestamp(mouse.timestamp());
        return made;
    }
    }
}

// The code of the press the event ends or continues (a button of the mouse, a key), if any.
struct PressCode {
    bool key;
    int code;
};

} // namespace

template <DeferredInput::Layer kLayer>
DeferredInput::Opened<kLayer>::Opened() : m_owner(instance()) {
    if (m_owner) m_owner->open(kLayer);
}

template <DeferredInput::Layer kLayer> DeferredInput::Opened<kLayer>::~Opened() {
    if (m_owner) m_owner->close(kLayer);
}

template class DeferredInput::Opened<DeferredInput::Layer::Work>;
template class DeferredInput::Opened<DeferredInput::Layer::Wait>;

DeferredInput::DeferredInput(QObject* application) : QObject(application) {
    // The input is handed on when the event loop next runs, as the window system's queue is
    // read: not from inside the handler that ended the work, which may send its posted events
    // on before it returns.
    m_delivery.setSingleShot(true);
    m_delivery.setInterval(0);
    connect(&m_delivery, &QTimer::timeout, this, &DeferredInput::deliver);
    application->installEventFilter(this);
}

DeferredInput* DeferredInput::instance() {
    static QPointer<DeferredInput> self;
    if (!self && QCoreApplication::instance() != nullptr)
        self = new DeferredInput(QCoreApplication::instance());
    return self;
}

std::size_t DeferredInput::waiting() {
    const DeferredInput* self = instance();
    return self != nullptr ? self->m_count : 0;
}

bool DeferredInput::answersAtOnce() {
    return QGuiApplication::modalWindow() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void DeferredInput::open(Layer layer) {
    m_layers.push_back(layer);
    if (layer == Layer::Wait) m_levels.emplace_back();
}

void DeferredInput::close(Layer layer) {
    const auto found = std::find(m_layers.rbegin(), m_layers.rend(), layer);
    if (found == m_layers.rend()) return;
    m_layers.erase(std::next(found).base());
    if (layer == Layer::Wait) {
        // What was kept inside the wait that ends waits on behind what was kept around it.
        std::deque<Waiting> inner = std::move(m_levels.back());
        m_levels.pop_back();
        for (Waiting& waiting : inner)
            m_levels.back().push_back(std::move(waiting));
        for (Press& press : m_presses)
            press.level = std::min(press.level, waitsOpen());
    }
    for (std::size_t level = firstFreeLevel(); level < m_levels.size(); ++level) {
        if (!m_levels[level].empty()) {
            scheduleDelivery();
            break;
        }
    }
}

std::size_t DeferredInput::firstFreeLevel() const {
    // Input kept inside a wait is free once no work inside that wait runs.
    const auto holder = std::find_if(m_layers.rbegin(), m_layers.rend(),
                                     [](Layer layer) { return layer != Layer::Wait; });
    if (holder == m_layers.rend()) return 0;
    return std::size_t(std::count(m_layers.begin(), std::next(holder).base(), Layer::Wait)) + 1;
}

std::optional<std::size_t> DeferredInput::pressContinued(const QEvent& event) const {
    std::optional<PressCode> wanted;
    int buttons = 0;
    switch (event.type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        wanted = PressCode{false, int(static_cast<const QMouseEvent&>(event).button())};
        break;
    case QEvent::MouseMove:
        buttons = static_cast<const QMouseEvent&>(event).buttons().toInt();
        break;
    case QEvent::KeyRelease:
        wanted = PressCode{true, static_cast<const QKeyEvent&>(event).key()};
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.isAutoRepeat()) wanted = PressCode{true, key.key()};
        break;
    }
    default:
        break;
    }
    for (const Press& press : m_presses) {
        const bool continued = wanted ? press.key == wanted->key && press.code == wanted->code
                                      : !press.key && (press.code & buttons) != 0;
        if (continued) return press.level;
    }
    return std::nullopt;
}

std::optional<std::size_t> DeferredInput::keptAt(const QEvent& event) const {
    if (const auto level = pressContinued(event)) return level;
    const std::size_t waits = waitsOpen();
    const std::size_t first = firstFreeLevel();
    // Work runs: the input waits for its end.
    if (first > waits) return waits;
    // Input free to go waits behind the input free to go before it.
    for (std::size_t level = first; level <= waits; ++level) {
        if (!m_levels[level].empty()) return waits;
    }
    return std::nullopt;
}

bool DeferredInput::eventFilter(QObject* watched, QEvent* event) {
    if (m_layers.empty() && m_count == 0) return false;
    if (event == m_handing) return false;
    const QEvent::Type type = event->type();
    // A key that waits must not trigger a shortcut now: taken as wanted by the focused object,
    // it comes to the window as a key press, which waits, and its shortcut runs when it is
    // handed on (the key handed on asks for its shortcut then).
    if (type == QEvent::ShortcutOverride) {
        const bool handingOn = !m_layers.empty() && m_layers.back() == Layer::Handing;
        if (answersAtOnce() || handingOn || !keptAt(*event)) return false;
        event->accept();
        return true;
    }
    if (!isUserInput(type) || !watched->isWindowType() || answersAtOnce()) return false;
    const std::optional<std::size_t> level = keptAt(*event);
    if (!level) return false;
    keep(*static_cast<QWindow*>(watched), *event, *level);
    return true;
}

void DeferredInput::keep(QWindow& window, const QEvent& event, std::size_t level) {
    std::deque<Waiting>& queue = m_levels[level];
    const qint64 held = heldDuring(event);
    if (held >= 0 && !queue.empty() && queue.back().serial == m_serial &&
        queue.back().window == &window && queue.back().type == QEvent::MouseMove &&
        queue.back().held == held) {
        queue.back().make = remake(event);
        return;
    }
    if (m_count >= kMaxWaiting) return;
    queue.push_back({&window, event.type(), held, ++m_serial, remake(event)});
    ++m_count;
    notePress(event, level, m_serial);
    // Input kept while it is free to go waits behind earlier input that is being handed on.
    if (level >= firstFreeLevel()) scheduleDelivery();
}

void DeferredInput::notePress(const QEvent& event, std::size_t level, std::uint64_t serial) {
    const auto forget = [this](bool key, int code) {
        std::erase_if(m_presses,
                      [&](const Press& press) { return press.key == key && press.code == code; });
    };
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        m_presses.push_back(
            {false, int(static_cast<const QMouseEvent&>(event).button()), level, serial});
        break;
    case QEvent::MouseButtonRelease:
        forget(false, int(static_cast<const QMouseEvent&>(event).button()));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.isAutoRepeat()) break;
        if (event.type() == QEvent::KeyPress)
            m_presses.push_back({true, key.key(), level, serial});
        else
            forget(true, key.key());
        break;
    }
    default:
        break;
    }
}

void DeferredInput::forgetPress(std::uint64_t serial) {
    // A press handed on is no longer kept: the rest of it goes as any input.
    std::erase_if(m_presses, [serial](const Press& press) { return press.serial == serial; });
}

void DeferredInput::scheduleDelivery() {
    if (!m_delivery.isActive()) m_delivery.start();
}

void DeferredInput::deliver() {
    // An event handed on may run events itself (a message box): while it is handed on, the
    // input behind it keeps its place, and only input kept inside a wait the event began may
    // go meanwhile. Work started by an event handed on keeps the input behind it waiting until
    // it ends.
    for (;;) {
        std::deque<Waiting>* queue = nullptr;
        for (std::size_t level = firstFreeLevel(); level < m_levels.size() && !queue; ++level) {
            if (!m_levels[level].empty()) queue = &m_levels[level];
        }
        if (queue == nullptr) break;
        const Waiting next = std::move(queue->front());
        queue->pop_front();
        --m_count;
        forgetPress(next.serial);
        // A window closed or hidden meanwhile takes no input, as the window system gives it
        // none.
        if (!next.window || !next.window->isVisible()) continue;
        std::unique_ptr<QEvent> event = next.make();
        if (!placeUnderScreenPoint(*next.window, event)) continue;
        const QEvent* outer = std::exchange(m_handing, event.get());
        open(Layer::Handing);
        QCoreApplication::sendEvent(next.window, event.get());
        close(Layer::Handing);
        m_handing = outer;
    }
}

bool DeferredInput::placeUnderScreenPoint(const QWindow& window, std::unique_ptr<QEvent>& event) {
    const QEvent::Type type = event->type();
    const bool buttonEvent = type == QEvent::MouseButtonPress ||
                             type == QEvent::MouseButtonRelease ||
                             type == QEvent::MouseButtonDblClick;
    const Qt::MouseButton button =
        buttonEvent ? static_cast<const QMouseEvent&>(*event).button() : Qt::NoButton;
    if (buttonEvent && m_droppedButtons.testAnyFlag(button)) {
        // A new press starts anew; the rest of a press that went nowhere goes nowhere too: a
        // release alone would click what is under it.
        if (type != QEvent::MouseButtonDblClick) m_droppedButtons.setFlag(button, false);
        if (type != QEvent::MouseButtonPress) return false;
    }
    const std::optional<PointerPoints> points = pointerPoints(*event);
    if (!points) return true;
    const QPointF now = window.mapFromGlobal(points->global);
    // Where the window has not moved since the event was made, the event stands as it is.
    if ((now - points->local).manhattanLength() < 0.5) return true;
    // A press, or a turn of the wheel, whose screen point lies beside the window now is made on
    // nothing of it. A release or a move is handed on outside it, as to the object that took
    // the press.
    const bool startsInput = type == QEvent::MouseButtonPress ||
                             type == QEvent::MouseButtonDblClick || type == QEvent::Wheel ||
                             type == QEvent::Enter;
    if (startsInput && !QRectF(QPointF(), window.size()).contains(now)) {
        m_droppedButtons |= button;
        return false;
    }
    event = movedTo(*event, now);
    return true;
}

} // namespace korvane
