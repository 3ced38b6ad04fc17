#pragma once

#include "toolkit/ControlArray.h"
#include "toolkit/PropertyBag.h"

#include <functional>
#include <memory>

namespace korvane {

// The page's push buttons ("Command1") and candy buttons ("Macbt"): a control array whose new
// elements start from element 0's stored settings read back in run mode, so each starts tracking
// the pointer, and whose elements also report the pointer coming and going (MouseEnter,
// MouseLeave) to one handler per event, with the element's index, as their clicks do.
template <class T> class ButtonArray : public ControlArray<T> {
  public:
    using IndexHandler = typename ControlArray<T>::IndexHandler;

    explicit ButtonArray(T* element0)
        : ControlArray<T>(element0), m_hover(std::make_shared<Hover>()) {
        if (element0 != nullptr) connectHover(*element0, 0);
    }
    ~ButtonArray() override { *m_hover = Hover(); }

    bool load(int index) override {
        if (!ControlArray<T>::load(index)) return false;
        T& created = *this->element(index);
        PropertyBag bag;
        this->element(0)->writeProperties(bag);
        created.readProperties(bag, true);
        connectHover(created, index);
        return true;
    }

    void onMouseEnter(IndexHandler handler) { m_hover->enter = std::move(handler); }
    void onMouseLeave(IndexHandler handler) { m_hover->leave = std::move(handler); }

  private:
    struct Hover {
        IndexHandler enter;
        IndexHandler leave;
    };

    // The element holds the handlers, not the array, so an event that outlives the array finds
    // empty handlers.
    void connectHover(T& button, int index) {
        const std::shared_ptr<Hover> h = m_hover;
        button.buttonEvents().MouseEnter = [h, index] {
            if (const auto handler = h->enter) handler(index);
        };
        button.buttonEvents().MouseLeave = [h, index] {
            if (const auto handler = h->leave) handler(index);
        };
    }

    std::shared_ptr<Hover> m_hover;
};

} // namespace korvane
