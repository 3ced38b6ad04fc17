#pragma once

#include "controls/buttons/Tile.h"
#include "toolkit/ControlArray.h"
#include "toolkit/IndexRelay.h"

namespace korvane {

// The page's tiles ("metrodes1"): a control array whose elements also report the pointer coming
// over them (MouseEnter) to one handler, with the element's index, as their clicks do.
class TileArray : public ControlArray<Tile> {
  public:
    using IndexHandler = ControlArray<Tile>::IndexHandler;

    explicit TileArray(Tile* element0) : ControlArray<Tile>(element0) {
        if (element0 != nullptr) connectEnter(*element0, 0);
    }

    bool load(int index) override {
        if (!ControlArray<Tile>::load(index)) return false;
        connectEnter(*element(index), index);
        return true;
    }

    void onMouseEnter(IndexHandler handler) { m_events.set(0, std::move(handler)); }

  private:
    void connectEnter(Tile& tile, int index) {
        tile.tileEvents().MouseEnter = m_events.relay(0, index);
    }

    IndexRelay<1> m_events;
};

} // namespace korvane
