#include "shell/PageChanges.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace korvane {

namespace {

// An event that runs a step of a change where it is received.
class StepEvent : public QEvent {
  public:
    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    explicit StepEvent(const std::function<void()>& step) : QEvent(type()), m_step(step) {}
    void run() const { m_step(); }

  private:
    const std::function<void()>& m_step;
};

class Stepper : public QObject {
  protected:
    bool event(QEvent* event) override {
        if (event->type() != StepEvent::type()) return QObject::event(event);
        static_cast<StepEvent*>(event)->run();
        return true;
    }
};

} // namespace

PageChanges::PageChanges(Form& window, std::function<void(QString&)> runAction)
    : m_window(&window), m_runAction(std::move(runAction)), m_stepper(std::make_unique<Stepper>()) {
}

PageChanges::~PageChanges() = default;

void PageChanges::run(std::function<void()> build) {
    if (m_changing) {
        // Of two navigations that reach the change directly, the later one is built.
        m_pending = std::move(build);
        if (!m_stateHeld && m_window) m_stateHeld = std::make_unique<Form::StateHold>(*m_window);
        return;
    }
    m_changing = true;
    m_inputHeld.emplace();
    // The window owns the changes: a window destroyed while the events ran took them with it.
    const QPointer<Form> window = m_window;
    build();
    while (window && stepsLeft()) {
        QCoreApplication::processEvents();
        // A window closed meanwhile has begun the exit: the rest of the change is dropped.
        if (!window) return;
        if (!window->isLoaded()) break;
        nextStep();
    }
    if (window) endChange();
}

bool PageChanges::stepsLeft() const {
    return m_window && m_window->isLoaded() && (m_pending || !m_waitingLists.empty());
}

void PageChanges::nextStep() {
    if (m_pending) {
        // The actions that came behind the navigation run after its page, before the lists of
        // the pages that asked for it.
        if (!m_pendingAfter.isEmpty()) m_waitingLists.push_back(std::exchange(m_pendingAfter, {}));
        const std::function<void()> build = std::exchange(m_pending, {});
        runDeeper(build);
        return;
    }
    QStringList& list = m_waitingLists.back();
    QString action = list.takeFirst();
    if (list.isEmpty()) m_waitingLists.pop_back();
    runDeeper([&] { m_runAction(action); });
}

void PageChanges::runDeeper(const std::function<void()>& step) {
    StepEvent event(step);
    QCoreApplication::sendEvent(m_stepper.get(), &event);
}

void PageChanges::endChange() {
    m_pending = {};
    m_pendingAfter.clear();
    m_waitingLists.clear();
    m_stateHeld.reset();
    m_changing = false;
    // The input made during the change is handed on from the event loop once the change ends.
    m_inputHeld.reset();
}

} // namespace korvane
