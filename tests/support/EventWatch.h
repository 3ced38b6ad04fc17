#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace korvane::test {

// Shows a test every event that reaches an object, before the object handles it, for as long as
// the watch lives. The object keeps every event.
class EventWatch : public QObject {
  public:
    EventWatch(QObject& watched, std::function<void(const QEvent&)> seen)
        : m_seen(std::move(seen)) {
        watched.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_seen(*event);
        return false;
    }

  private:
    std::function<void(const QEvent&)> m_seen;
};

} // namespace korvane::test
