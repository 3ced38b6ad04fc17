/*
 * Drives one list through adds, a selection, removals and a clear, checking that out-of-range
 * positions are refused without disturbing the items or the selection.
 */
#include "core/ListModel.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(ListModel, ListBoxOperationsAndTheChangeHandler) {
    ListModel list;
    int changes = 0;
    list.setChangeHandler([&] { ++changes; });
    EXPECT_TRUE(list.AddItem("b"));
    EXPECT_TRUE(list.AddItem("a", 0));
    EXPECT_FALSE(list.AddItem("x", 5));
    EXPECT_EQ(list.items(), (QStringList{"a", "b"}));
    EXPECT_TRUE(list.setListIndex(1));
    EXPECT_TRUE(list.RemoveItem(0));
    EXPECT_EQ(list.ListIndex(), 0) << "the selection follows its item";
    EXPECT_EQ(list.List(0), "b");
    EXPECT_EQ(list.List(1), std::nullopt);
    EXPECT_FALSE(list.RemoveItem(3));
    list.Clear();
    EXPECT_EQ(list.ListIndex(), -1);
    // Two adds, the selection, one removal and the clear make five; the refused calls add nothing.
    EXPECT_EQ(changes, 5);
}
