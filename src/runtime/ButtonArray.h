#pragma once

#include "toolkit/ControlArray.h"
#include "toolkit/IndexRelay.h"
#include "toolkit/PropertyBag.h"

namespace korvane {

// The page's push buttons ("Command1") and candy buttons ("Macbt"): a control array whose new
// elements start from element 0's stored settings read back in run mode, so each starts tracking
// the pointer, and whose elements also report the pointer coming and going (MouseEnter,
// MouseLeave) to one handler per event, with the element's index, as their clicks do.
template <class T> class ButtonArray : public ControlArray<T> {
  public:
    using IndexHandler = typename ControlArray<T>::IndexHandler;

    explicit ButtonArray(T* element0) : ControlArray<T>(element0) {
        if (element0 != nullptr) connectHover(*element0, 0);
    }

    bool load(int index) override {
        if (!ControlArray<T>::load(index)) return false;
        T& created = *this->element(index);
        PropertyBag bag;
        this->element(0)->writeProperties(bag);
        created.readProperties(bag, true);
        connectHover(created, index);
        return true;
    }

    void onMouseEnter(IndexHandler handler) { m_events.set(kEnter, std::move(handler)); }
    void onMouseLeave(IndexHandler handler) { m_events.set(kLeave, std::move(handler)); }

  private:
    enum : std::size_t { kEnter, kLeave, kEventCount };

    void connectHover(T& button, int index) {
        button.buttonEvents().MouseEnter = m_events.relay(kEnter, index);
        button.buttonEvents().MouseLeave = m_events.relay(kLeave, index);
    }

    IndexRelay<kEventCount> m_events;
};

} // namespace korvane
