#pragma once

#include "controls/pictures/AlphaPicture.h"
#include "toolkit/ControlArray.h"
#include "toolkit/IndexRelay.h"

namespace korvane {

// The page's alpha pictures ("aap"): a control array whose elements also report their hover
// (MouseEnter, MouseExit) to one handler per event, with the element's index, as their clicks
// and presses do.
class AlphaPictureArray : public ControlArray<AlphaPicture> {
  public:
    using IndexHandler = ControlArray<AlphaPicture>::IndexHandler;

    explicit AlphaPictureArray(AlphaPicture* element0) : ControlArray<AlphaPicture>(element0) {
        if (element0 != nullptr) connectHover(*element0, 0);
    }

    bool load(int index) override {
        if (!ControlArray<AlphaPicture>::load(index)) return false;
        connectHover(*element(index), index);
        return true;
    }

    void onMouseEnter(IndexHandler handler) { m_events.set(kEnter, std::move(handler)); }
    void onMouseExit(IndexHandler handler) { m_events.set(kExit, std::move(handler)); }

  private:
    enum : std::size_t { kEnter, kExit, kEventCount };

    void connectHover(AlphaPicture& picture, int index) {
        picture.pictureEvents().MouseEnter = m_events.relay(kEnter, index);
        picture.pictureEvents().MouseExit = m_events.relay(kExit, index);
    }

    IndexRelay<kEventCount> m_events;
};

} // namespace korvane
