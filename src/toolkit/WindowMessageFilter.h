#pragma once

#include "toolkit/WindowMessageFilterHook.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace korvane {

// An owner's filters of windows of this program: the owner names a window, the messages it wants
// to see, and whether before the window's own handling, after it, or both; its callback then
// receives them (WindowMessageFilterCall), may set the handled flag in the before stage to keep
// the message from the window, and may set the return value. Each owner (a control) has its own
// filter object and ends its filters when it goes away; messages are Qt events translated by
// WindowMessageFilterMessage. Errors are reported as the owner's errors: a line in the
// program's log and a warning message box titled "Error in <owner>.<routine>".
class WindowMessageFilter {
  public:
    static constexpr int32_t ALL_MESSAGES = WindowMessageFilterTable::kAll;
    // The stages of addMessage and removeMessage, added together for both.
    static constexpr int Before = 1;
    static constexpr int After = 2;

    using Callback = std::function<void(WindowMessageFilterCall&)>;
    // Receives the routine and the text of every error; the default logs and shows a box.
    using ErrorSink = std::function<void(const QString& routine, const QString& text)>;

    explicit WindowMessageFilter(QString ownerTypeName);
    ~WindowMessageFilter();
    WindowMessageFilter(const WindowMessageFilter&) = delete;
    WindowMessageFilter& operator=(const WindowMessageFilter&) = delete;

    // Starts filtering a window; false (with the error reported) for no window, no callback or
    // a window this owner filters already.
    bool subclass(QWidget* window, Callback callback, int32_t userValue = 0);
    // Ends one window's filter: it reports nothing more at once, and is dropped when no message
    // of that window is being delivered any more.
    void unsubclass(QWidget* window);
    // Ends every filter of this owner, newest first.
    void unsubclassAll();
    void addMessage(QWidget* window, int32_t message, int when);
    void removeMessage(QWidget* window, int32_t message, int when);
    int32_t userParam(QWidget* window) const;
    void setUserParam(QWidget* window, int32_t value);
    bool isSubclassed(const QWidget* window) const;

    void setErrorSink(ErrorSink sink) { m_errorSink = std::move(sink); }

  private:
    // The owner's live filter of the window; reports its absence from `routine` when asked.
    WindowMessageFilterHook* findHook(const QWidget* window, const char* routine) const;
    void report(const QString& routine, const QString& text) const;

    QString m_ownerTypeName;
    ErrorSink m_errorSink;
    bool m_started = false;
    std::vector<std::shared_ptr<WindowMessageFilterHook>> m_hooks; // in the order added
};

} // namespace korvane
