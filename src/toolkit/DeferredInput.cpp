#include "toolkit/DeferredInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>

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

} // namespace

DeferredInput::Scope::Scope() : m_owner(instance()) {
    if (m_owner) ++m_owner->m_depth;
}

DeferredInput::Scope::~Scope() {
    if (!m_owner) return;
    if (--m_owner->m_depth == 0 && !m_owner->m_waiting.empty()) m_owner->scheduleDelivery();
}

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
    return self != nullptr ? self->m_waiting.size() : 0;
}

bool DeferredInput::answersAtOnce() {
    return QGuiApplication::modalWindow() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

bool DeferredInput::eventFilter(QObject* watched, QEvent* event) {
    if (m_depth == 0 && m_waiting.empty()) return false;
    if (event == m_handing) return false;
    const QEvent::Type type = event->type();
    // A key that waits must not trigger a shortcut now: taken as wanted by the focused object,
    // it comes to the window as a key press, which waits, and its shortcut runs when it is
    // handed on (the key handed on asks for its shortcut then).
    if (type == QEvent::ShortcutOverride) {
        if (answersAtOnce() || (m_handing != nullptr && m_depth == 0)) return false;
        event->accept();
        return true;
    }
    if (!isUserInput(type) || !watched->isWindowType() || answersAtOnce()) return false;
    keep(*static_cast<QWindow*>(watched), *event);
    return true;
}

void DeferredInput::keep(QWindow& window, const QEvent& event) {
    const qint64 held = heldDuring(event);
    if (held >= 0 && !m_waiting.empty() && m_waiting.back().window == &window &&
        m_waiting.back().type == QEvent::MouseMove && m_waiting.back().held == held) {
        m_waiting.back().make = remake(event);
        return;
    }
    if (m_waiting.size() >= kMaxWaiting) return;
    m_waiting.push_back({&window, event.type(), held, remake(event)});
    // Input kept while no work runs waits behind earlier input that is being handed on.
    if (m_depth == 0) scheduleDelivery();
}

void DeferredInput::scheduleDelivery() {
    if (!m_delivery.isActive()) m_delivery.start();
}

void DeferredInput::deliver() {
    // One delivery at a time: an event handed on may run events itself (a message box), and
    // the input behind it keeps its place.
    if (m_delivering) return;
    m_delivering = true;
    // Work started by an event handed on keeps the input behind it waiting until it ends.
    while (m_depth == 0 && !m_waiting.empty()) {
        const Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        // A window closed or hidden meanwhile takes no input, as the window system gives it
        // none.
        if (!next.window || !next.window->isVisible()) continue;
        const std::unique_ptr<QEvent> event = next.make();
        const QEvent* outer = std::exchange(m_handing, event.get());
        QCoreApplication::sendEvent(next.window, event.get());
        m_handing = outer;
    }
    m_delivering = false;
}

} // namespace korvane
