/*
 * Checks callbacks shared by the elements of a control array. A relay keeps one handler per event
 * number and hands out callables bound to an event and an element's index; the handler is looked
 * up when the callable runs, not when it is made.
 */
#include "toolkit/IndexRelay.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace korvane;

TEST(IndexRelayTest, EachEventReachesItsOwnHandlerWithTheElementsIndex) {
    IndexRelay<2> relay;
    std::vector<int> entered, left;
    relay.set(0, [&](int index) { entered.push_back(index); });
    relay.set(1, [&](int index) { left.push_back(index); });
    const auto enterThree = relay.relay(0, 3);
    const auto leaveSeven = relay.relay(1, 7);
    enterThree();
    leaveSeven();
    enterThree();
    EXPECT_EQ(entered, (std::vector<int>{3, 3}));
    EXPECT_EQ(left, (std::vector<int>{7}));

    // A handler set later reaches elements connected before it.
    std::optional<int> replaced;
    relay.set(0, [&](int index) { replaced = index; });
    enterThree();
    EXPECT_EQ(replaced, 3);
}

TEST(IndexRelayTest, AnEventAfterTheRelayIsGoneFindsNoHandler) {
    int calls = 0;
    // Declared outside the block so that the callable outlives its relay; calling it then must do
    // nothing.
    std::function<void()> event;
    {
        IndexRelay<1> relay;
        relay.set(0, [&calls](int) { ++calls; });
        event = relay.relay(0, 1);
    }
    event();
    EXPECT_EQ(calls, 0);
}
