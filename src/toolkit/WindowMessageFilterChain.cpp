#include "toolkit/WindowMessageFilterChain.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace korvane {

namespace {

const char* const kChainName = "korvane-window-message-filter";

} // namespace

WindowMessageFilterChain::WindowMessageFilterChain(QWidget& window)
    : QObject(&window), m_window(window) {
    setObjectName(QString::fromLatin1(kChainName));
    window.installEventFilter(this);
}

WindowMessageFilterChain* WindowMessageFilterChain::find(const QWidget& window) {
    return window.findChild<WindowMessageFilterChain*>(QString::fromLatin1(kChainName),
                                                       Qt::FindDirectChildrenOnly);
}

WindowMessageFilterChain& WindowMessageFilterChain::of(QWidget& window) {
    if (WindowMessageFilterChain* chain = find(window)) return *chain;
    return *new WindowMessageFilterChain(window);
}

void WindowMessageFilterChain::add(std::shared_ptr<WindowMessageFilterHook> hook) {
    m_hooks.push_back(std::move(hook));
}

void WindowMessageFilterChain::purge() {
    if (m_depth > 0) return;
    std::erase_if(m_hooks, [](const auto& hook) { return hook->shutDown; });
    if (m_hooks.empty()) {
        m_window.removeEventFilter(this);
        // Not at once: purge may run from inside this object's own event filter.
        setObjectName(QString());
        deleteLater();
    }
}

bool WindowMessageFilterChain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window) return false;
    const std::optional<WindowMessageFilterMessage> message =
        WindowMessageFilterMessage::translate(*event);
    if (!message) return false;
    const bool reported = std::any_of(m_hooks.begin(), m_hooks.end(), [&](const auto& hook) {
        return !hook->shutDown &&
               (hook->before.reports(message->message) || hook->after.reports(message->message));
    });
    // A message nobody asked for goes its usual way through Qt.
    if (!reported) return false;

    // A copy of the chain as it stands: filters added during the dispatch see the next message,
    // and ended ones stay alive until the outermost dispatch returns.
    const std::vector<std::shared_ptr<WindowMessageFilterHook>> hooks(m_hooks.rbegin(),
                                                                      m_hooks.rend());
    ++m_depth;
    dispatch(hooks, 0, *event, *message);
    --m_depth;
    purge();
    // The event was handled here, the window's own handling included.
    return true;
}

int32_t WindowMessageFilterChain::dispatch(
    const std::vector<std::shared_ptr<WindowMessageFilterHook>>& hooks, size_t next, QEvent& event,
    const WindowMessageFilterMessage& message) {
    if (next == hooks.size()) {
        // The window's own handling. QObject::event is public and dispatches to the widget's
        // override, which is what would have run had the filter let the event pass.
        QObject& window = m_window;
        return window.event(&event) ? 1 : 0;
    }
    WindowMessageFilterHook& hook = *hooks[next];
    WindowMessageFilterCall call;
    call.window = &m_window;
    call.message = message.message;
    call.wParam = message.wParam;
    call.lParam = message.lParam;
    call.userValue = &hook.userValue;
    if (!hook.shutDown && hook.before.reports(message.message) && hook.callback) {
        call.before = true;
        hook.callback(call);
        if (call.handled) {
            event.accept();
            return call.returnValue;
        }
    }
    call.returnValue = dispatch(hooks, next + 1, event, message);
    if (!hook.shutDown && hook.after.reports(message.message) && hook.callback) {
        call.before = false;
        call.handled = false;
        hook.callback(call);
    }
    return call.returnValue;
}

} // namespace korvane
