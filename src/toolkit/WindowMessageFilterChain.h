#pragma once

#include "toolkit/WindowMessageFilterHook.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include <QObject>

#include <memory>
#include <vector>

class QEvent;
class QWidget;

namespace korvane {

// The filters of one window, newest first, as one Qt event filter on the window. For a message
// that some filter reports, the chain runs each filter's before stage, then the next filter
// inward, and last the window's own event handling, then the after stages outward; a before
// stage that sets the handled flag keeps the message from everything inward and from its own
// after stage. Ended filters are dropped only when the outermost dispatch has returned, so a
// callback may end its own filter, or another, while messages are still being delivered.
class WindowMessageFilterChain : public QObject {
    Q_OBJECT
  public:
    // The window's chain, made and installed on first use.
    static WindowMessageFilterChain& of(QWidget& window);
    static WindowMessageFilterChain* find(const QWidget& window);

    void add(std::shared_ptr<WindowMessageFilterHook> hook);
    // Drops ended filters unless a dispatch is running; the chain removes itself once empty.
    void purge();
    bool dispatching() const { return m_depth > 0; }
    size_t hookCount() const { return m_hooks.size(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit WindowMessageFilterChain(QWidget& window);
    int32_t dispatch(const std::vector<std::shared_ptr<WindowMessageFilterHook>>& hooks,
                     size_t next, QEvent& event, const WindowMessageFilterMessage& message);

    QWidget& m_window;
    std::vector<std::shared_ptr<WindowMessageFilterHook>> m_hooks; // newest last
    int m_depth = 0;
};

} // namespace korvane
