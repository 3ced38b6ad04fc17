#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace korvane {

// One call of a filter owner's callback: the stage, the handled flag and the return value the
// owner may set, the window, the message and its parameters, and the user value of the hook.
struct WindowMessageFilterCall {
    bool before = false;
    bool handled = false;
    int32_t returnValue = 0;
    QWidget* window = nullptr;
    int32_t message = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
    int32_t* userValue = nullptr;
};

// A table of the messages one stage reports: up to kEntries message numbers, a count, and the
// count kAll for every message. A removed message leaves a free slot (0) that a later add reuses.
class WindowMessageFilterTable {
  public:
    static constexpr int kEntries = 32;
    static constexpr int32_t kAll = -1;

    enum class AddResult { Added, Present, Overflow };
    AddResult add(int32_t message);
    // False when the table does not hold the message.
    bool remove(int32_t message);
    void clear() { m_count = 0; }
    bool reports(int32_t message) const;
    int32_t count() const { return m_count; }

  private:
    int32_t m_count = 0;
    std::array<int32_t, kEntries> m_slots{};
};

// One owner's filter of one window: its two tables, callback and user value. It stays alive
// while a dispatch that reached it is still running, even after the owner ended it.
struct WindowMessageFilterHook {
    QPointer<QWidget> window;
    std::function<void(WindowMessageFilterCall&)> callback;
    int32_t userValue = 0;
    WindowMessageFilterTable before;
    WindowMessageFilterTable after;
    bool shutDown = false;
};

} // namespace korvane
