/*
 * Ties callbacks to widgets through hook records, each shared between this filter and the window's
 * chain. A hook carries a user value and two message tables, one for before and one for after,
 * which start to matter once subclass() has made the hook. Later calls look the hook up by window
 * and report a failure instead of throwing. Removal shuts the hook down and empties its tables
 * before the chain is purged.
 */
#include "toolkit/WindowMessageFilter.h"

#include "core/PlatformServices.h"
#include "toolkit/WindowMessageFilterChain.h"

#include <QDebug>
#include <QWidget>

#include <algorithm>

namespace korvane {

WindowMessageFilter::WindowMessageFilter(QString ownerTypeName)
    : m_ownerTypeName(std::move(ownerTypeName)) {}

WindowMessageFilter::~WindowMessageFilter() {
    unsubclassAll();
}

// An error sink replaces both the log line and the message box, and gets the text without the
// closing full stop. Without one, owner type Grid and routine zAddMsg give the box title "Error in
// Grid.zAddMsg".
void WindowMessageFilter::report(const QString& routine, const QString& text) const {
    if (m_errorSink) {
        m_errorSink(routine, text);
        return;
    }
    const QString where = m_ownerTypeName + QLatin1Char('.') + routine;
    qWarning().noquote() << where + QStringLiteral(": ") + text;
    PlatformServices::current().messageBox(text + QLatin1Char('.'), MsgBox::Exclamation,
                                           QStringLiteral("Error in ") + where);
}

// Passing a null routine makes a failed lookup silent. The pointer returned belongs to the hook
// list and is good only until that hook is removed.
WindowMessageFilterHook* WindowMessageFilter::findHook(const QWidget* window,
                                                       const char* routine) const {
    if (!m_started) {
        if (routine)
            report(QString::fromLatin1(routine), QStringLiteral("Subclassing hasn't been started"));
        return nullptr;
    }
    for (auto it = m_hooks.rbegin(); it != m_hooks.rend(); ++it) {
        // A hook whose window is gone holds null, so a null argument must not be compared with it.
        if (window != nullptr && (*it)->window == window) return it->get();
    }
    if (routine)
        report(QString::fromLatin1(routine), QStringLiteral("Window handle isn't subclassed"));
    return nullptr;
}

bool WindowMessageFilter::subclass(QWidget* window, Callback callback, int32_t userValue) {
    const QString routine = QStringLiteral("sc_Subclass");
    if (window == nullptr) {
        report(routine, QStringLiteral("Invalid window handle"));
        return false;
    }
    if (!callback) {
        report(routine, QStringLiteral("Callback method not found"));
        return false;
    }
    // One filter holds at most one hook for a window, so lookups by window are unambiguous.
    if (isSubclassed(window)) {
        report(routine, QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    m_started = true;
    auto hook = std::make_shared<WindowMessageFilterHook>();
    hook->window = window;
    hook->callback = std::move(callback);
    hook->userValue = userValue;
    // The chain gets its share first, because the move on the next line leaves the local pointer
    // empty.
    WindowMessageFilterChain::of(*window).add(hook);
    m_hooks.push_back(std::move(hook));
    return true;
}

bool WindowMessageFilter::isSubclassed(const QWidget* window) const {
    return window != nullptr && std::any_of(m_hooks.begin(), m_hooks.end(),
                                            [&](const auto& h) { return h->window == window; });
}

void WindowMessageFilter::unsubclass(QWidget* window) {
    if (!m_started) {
        report(QStringLiteral("sc_UnSubclass"), QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    WindowMessageFilterHook* hook = findHook(window, "zMap_hWnd");
    if (hook == nullptr) return;
    // The chain was handed this same object, so it is marked and emptied while the pointer still
    // holds, before the erase gives up this filter's share.
    hook->shutDown = true;
    hook->before.clear();
    hook->after.clear();
    std::erase_if(m_hooks, [&](const auto& h) { return h.get() == hook; });
    if (WindowMessageFilterChain* chain =
            window ? WindowMessageFilterChain::find(*window) : nullptr)
        chain->purge();
}

void WindowMessageFilter::unsubclassAll() {
    while (!m_hooks.empty()) {
        // The local share keeps the hook alive after it leaves the list.
        std::shared_ptr<WindowMessageFilterHook> hook = m_hooks.back();
        m_hooks.pop_back();
        hook->shutDown = true;
        hook->before.clear();
        hook->after.clear();
        // A window already gone took its chain with it.
        if (QWidget* window = hook->window.data()) {
            if (WindowMessageFilterChain* chain = WindowMessageFilterChain::find(*window))
                chain->purge();
        }
    }
    // From here lookups report that subclassing hasn't been started, until subclass() succeeds
    // again.
    m_started = false;
}

// The bits of when pick the tables: Before and After together add to both, and each full table is
// reported separately.
void WindowMessageFilter::addMessage(QWidget* window, int32_t message, int when) {
    WindowMessageFilterHook* hook = findHook(window, "zMap_hWnd");
    if (hook == nullptr) return;
    for (WindowMessageFilterTable* table :
         {(when & Before) ? &hook->before : nullptr, (when & After) ? &hook->after : nullptr}) {
        if (table != nullptr &&
            table->add(message) == WindowMessageFilterTable::AddResult::Overflow) {
            report(QStringLiteral("zAddMsg"),
                   QStringLiteral("Message table overflow. Either increase the value of Const "
                                  "MSG_ENTRIES or use ALL_MESSAGES instead of specific message "
                                  "values"));
        }
    }
}

void WindowMessageFilter::removeMessage(QWidget* window, int32_t message, int when) {
    WindowMessageFilterHook* hook = findHook(window, "zMap_hWnd");
    if (hook == nullptr) return;
    for (WindowMessageFilterTable* table :
         {(when & Before) ? &hook->before : nullptr, (when & After) ? &hook->after : nullptr}) {
        if (table != nullptr && !table->remove(message)) {
            // The unsigned cast prints a negative number as its 32 bits: -1 reads &HFFFFFFFF, and
            // 15 reads &HF.
            report(QStringLiteral("zDelMsg"), QStringLiteral("Message &H") +
                                                  QString::number(uint32_t(message), 16).toUpper() +
                                                  QStringLiteral(" not found in table"));
        }
    }
}

// Zero can be a stored value or a failed lookup; only the failure is also reported.
int32_t WindowMessageFilter::userParam(QWidget* window) const {
    const WindowMessageFilterHook* hook = findHook(window, "zMap_hWnd");
    return hook ? hook->userValue : 0;
}

void WindowMessageFilter::setUserParam(QWidget* window, int32_t value) {
    if (WindowMessageFilterHook* hook = findHook(window, "zMap_hWnd")) hook->userValue = value;
}

} // namespace korvane
