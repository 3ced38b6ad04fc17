#pragma once

#include "controls/buttons/Tile.h"
#include "toolkit/ControlArray.h"

#include <functional>
#include <memory>

namespace korvane {

// The page's tiles ("metrodes1"): a control array whose elements also report the pointer coming
// over them (MouseEnter) to one handler, with the element's index, as their clicks do.
class TileArray : public ControlArray<Tile> {
  public:
    using IndexHandler = ControlArray<Tile>::IndexHandler;

    explicit TileArray(Tile* element0)
        : ControlArray<Tile>(element0), m_enter(std::make_shared<IndexHandler>()) {
        if (element0 != nullptr) connectEnter(*element0, 0);
    }
    ~TileArray() override { *m_enter = IndexHandler(); }

    bool load(int index) override {
        if (!ControlArray<Tile>::load(index)) return false;
        connectEnter(*element(index), index);
        return true;
    }

    void onMouseEnter(IndexHandler handler) { *m_enter = std::move(handler); }

  private:
    // The element holds the handler, not the array, so an event that outlives the array finds
    // an empty handler.
    void connectEnter(Tile& tile, int index) {
        const std::shared_ptr<IndexHandler> h = m_enter;
        tile.tileEvents().MouseEnter = [h, index] {
            if (const IndexHandler handler = *h) handler(index);
        };
    }

    std::shared_ptr<IndexHandler> m_enter;
};

} // namespace korvane
