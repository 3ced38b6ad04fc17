#pragma once

#include "controls/pictures/AlphaPicture.h"
#include "toolkit/ControlArray.h"

#include <functional>
#include <memory>

namespace korvane {

// The page's alpha pictures ("aap"): a control array whose elements also report their hover
// (MouseEnter, MouseExit) to one handler per event, with the element's index, as their clicks
// and presses do.
class AlphaPictureArray : public ControlArray<AlphaPicture> {
  public:
    using IndexHandler = ControlArray<AlphaPicture>::IndexHandler;

    explicit AlphaPictureArray(AlphaPicture* element0)
        : ControlArray<AlphaPicture>(element0), m_hover(std::make_shared<Hover>()) {
        if (element0 != nullptr) connectHover(*element0, 0);
    }
    ~AlphaPictureArray() override { *m_hover = Hover(); }

    bool load(int index) override {
        if (!ControlArray<AlphaPicture>::load(index)) return false;
        connectHover(*element(index), index);
        return true;
    }

    void onMouseEnter(IndexHandler handler) { m_hover->enter = std::move(handler); }
    void onMouseExit(IndexHandler handler) { m_hover->exit = std::move(handler); }

  private:
    struct Hover {
        IndexHandler enter;
        IndexHandler exit;
    };

    // The element holds the handlers, not the array, so an event that outlives the array finds
    // empty handlers.
    void connectHover(AlphaPicture& picture, int index) {
        const std::shared_ptr<Hover> h = m_hover;
        picture.pictureEvents().MouseEnter = [h, index] {
            if (const auto handler = h->enter) handler(index);
        };
        picture.pictureEvents().MouseExit = [h, index] {
            if (const auto handler = h->exit) handler(index);
        };
    }

    std::shared_ptr<Hover> m_hover;
};

} // namespace korvane
