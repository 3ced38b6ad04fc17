/*
 * Loads small list files through the four readers of ListFileReader and compares the resulting
 * ListModel items. The line reader takes lines as they are; the others cut the text into items at
 * commas and line ends outside quotes, and the split and combo readers also part an item at ##qk##
 * into two lists. The readers differ in which lists they clear first, which a caller has to know.
 * The last cases set the limits on item count and memory.
 */
#include "storage/ListFileReader.h"

#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(ListFileReader, LineReaderTakesLinesUnchanged) {
    TempFolder dir;
    ListModel list;
    list.AddItem("stale");
    ListFileReader::LoadLineListFile(
        dir.write("v.ver", "a#ver#1, with commas\r\n\r\n  spaced  \nlast"), list);
    // Both kinds of line end are accepted, an empty line is an item of its own, and the last line
    // counts without a line end.
    EXPECT_EQ(list.items(), (QStringList{"a#ver#1, with commas", "", "  spaced  ", "last"}));

    ListFileReader::LoadLineListFile(dir.file("missing"), list);
    EXPECT_EQ(list.ListCount(), 0) << "a missing file leaves the list cleared";
    ListFileReader::LoadLineListFile(dir.write("empty", ""), list);
    EXPECT_EQ(list.ListCount(), 0);
}

TEST(ListFileReader, SplitReaders) {
    // An item without ##qk## still enters the first list and then ends the read. In that case "b"
    // is lost and the lists hold two entries and one, so code that pairs them by index cannot
    // assume equal lengths.
    const struct {
        const char* what;
        QByteArray file;
        QStringList first, second;
    } cases[] = {
        {"quoted caption and script",
         "\"Open##qk##jump***Sepa***2\"\r\n",
         {"Open"},
         {"jump***Sepa***2"}},
        {"comma inside quotes stays", "\"a, b##qk##x\",\"c##qk##y\"", {"a, b", "c"}, {"x", "y"}},
        {"unquoted comma splits the item", "a##qk##x, b##qk##y", {"a", "b"}, {"x", "y"}},
        {"only the first two pieces", "\"t##qk##s1##qk##s2\"", {"t"}, {"s1"}},
        {"item without separator ends the read",
         "\"a##qk##1\",\"plain\",\"b##qk##2\"",
         {"a", "plain"},
         {"1"}},
        {"empty file", "", {}, {}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        ListModel first, second;
        // The old entries show that this reader clears both lists, even for an empty file.
        first.AddItem("old");
        second.AddItem("old");
        ListFileReader::LoadSplitListFile(dir.write("menu.txt", c.file), first, second);
        EXPECT_EQ(first.items(), c.first) << c.what;
        EXPECT_EQ(second.items(), c.second) << c.what;
    }
}

TEST(ListFileReader, ComboReaderKeepsTheComboItsCallerCleared) {
    TempFolder dir;
    ListModel combo, actions;
    combo.AddItem("kept");
    actions.AddItem("cleared");
    ListFileReader::LoadSplitComboFile(dir.write("1cmb1.cmb", "\"One##qk##a\",\"Two##qk##b\""),
                                       combo, actions);
    // The combo keeps its old row while the actions start afresh, giving three rows against two
    // actions. Rows and actions line up by index when the caller has cleared the combo before.
    EXPECT_EQ(combo.items(), (QStringList{"kept", "One", "Two"}));
    EXPECT_EQ(actions.items(), (QStringList{"a", "b"}));
}

TEST(ListFileReader, ItemReaderKeepsItemsWhole) {
    TempFolder dir;
    ListModel list;
    ListFileReader::LoadItemListFile(
        dir.write("1sld1.sld", "\"p1.jpg##qk##jump***Sepa***2\",\"p2.jpg\"\r\n\"a,b\", c d \r\n"),
        list);
    // Quotes protect the comma in "a,b", and an unquoted item loses its outer spaces but not the
    // one inside.
    EXPECT_EQ(list.items(), (QStringList{"p1.jpg##qk##jump***Sepa***2", "p2.jpg", "a,b", "c d"}));
}

TEST(ListFileReader, ReadingStopsWhenTheListIsFull) {
    TempFolder dir;
    QByteArray many;
    for (int i = 0; i < ListModel::kMaxItems + 10; ++i)
        many += "x\n";
    ListModel list;
    ListFileReader::LoadLineListFile(dir.write("big", many), list);
    // The ten lines too many are dropped without an error.
    EXPECT_EQ(list.ListCount(), ListModel::kMaxItems);
}

TEST(ListFileReader, HostileFilesStayWithinMemory) {
    // A line of 50 MB, and a million variables of which the list keeps what it can hold.
    TempFolder dir;
    QByteArray million;
    for (int i = 0; i < 1000000; ++i)
        million += "v" + QByteArray::number(i) + "#ver#" + QByteArray::number(i) + "\r\n";
    const struct {
        const char* what;
        QString path;
        int items;
        qsizetype firstLength;
    } cases[] = {
        {"50 MB line", dir.write("long", QByteArray(50 << 20, 'x') + "\r\nnext\r\n"), 2, 50 << 20},
        {"a million lines", dir.write("million", million), ListModel::kMaxItems, 8},
    };
    for (const auto& c : cases) {
        ListModel list;
        // The files are already written, so the load alone is measured. The long line has 50 << 20
        // = 52,428,800 characters, about 100 MiB as a QString at two bytes each. The first of the
        // million lines is "v0#ver#0", eight characters.
        const int64_t grown =
            PeakMemory::growthDuring([&] { ListFileReader::LoadLineListFile(c.path, list); });
        ASSERT_EQ(list.ListCount(), c.items) << c.what;
        EXPECT_EQ(list.items().front().size(), c.firstLength) << c.what;
        ASSERT_GE(grown, 0) << "the peak memory could not be read";
        EXPECT_LT(grown, PeakMemory::kGiB) << c.what;
    }
}
