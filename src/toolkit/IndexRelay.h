#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

namespace korvane {

// One handler per event for all elements of a control array: an element's event reaches the
// handler with the element's index. The elements hold the handlers, not the array, so an event
// that outlives the array finds empty handlers instead of a dangling array.
template <std::size_t EventCount> class IndexRelay {
  public:
    using IndexHandler = std::function<void(int Index)>;

    IndexRelay() = default;
    IndexRelay(const IndexRelay&) = delete;
    IndexRelay& operator=(const IndexRelay&) = delete;
    ~IndexRelay() { m_handlers->fill(IndexHandler()); }

    void set(std::size_t event, IndexHandler handler) {
        m_handlers->at(event) = std::move(handler);
    }

    // What the element with this index calls when the event happens.
    std::function<void()> relay(std::size_t event, int index) const {
        return [handlers = m_handlers, event, index] {
            if (const IndexHandler handler = handlers->at(event)) handler(index);
        };
    }

  private:
    std::shared_ptr<std::array<IndexHandler, EventCount>> m_handlers =
        std::make_shared<std::array<IndexHandler, EventCount>>();
};

} // namespace korvane
