/*
 * Pins down how the picture list lays out, selects, draws and scrolls its rows. The fixture shows
 * a list of 150 x 200 pixels, turns each callback into a short code in m_events, and feeds it
 * mouse and key events through Qt's event delivery. Tests then compare the order of the codes,
 * read pixels from the drawn surface, or check the scroll range. Items count from 1, while rowTop
 * and scroll positions count from 0.
 */
#include "controls/lists/PictureList.h"
#include "controls/scrollbar/ScrollBar.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class PictureListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_list.Move(0, 0, float(Twips::fromPixels(150)), float(Twips::fromPixels(200)));
        m_list.show();
        // Codes in m_events: 7 is a change of index, 1 mouse down, 5 mouse up, 3 click, 2 double
        // click, and 6:n an item click with the item's index.
        m_list.ListIndexChange = [this] { m_events.push_back("7"); };
        m_list.events().MouseDown = [this](int, int, float, float) { m_events.push_back("1"); };
        m_list.events().MouseUp = [this](int, int, float, float) { m_events.push_back("5"); };
        m_list.events().Click = [this] { m_events.push_back("3"); };
        m_list.events().DblClick = [this] { m_events.push_back("2"); };
        m_list.ItemClick = [this](int32_t index) {
            m_events.push_back("6:" + std::to_string(index));
        };
    }
    void fill(int count) {
        for (int i = 1; i <= count; ++i)
            m_list.AddItem(QString("Item %1").arg(i), "second", "", "");
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, double y) {
        // Qt reports the buttons still held after the event, so a release carries none.
        QMouseEvent event(type, QPointF(60, y), QPointF(60, y), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                             : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&m_list, &event);
    }
    void click(double y, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, button, y);
        mouse(QEvent::MouseButtonRelease, button, y);
    }
    void key(Qt::Key k) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_list, &event);
    }

    PictureList m_list;
    std::vector<std::string> m_events;
};

TEST_F(PictureListTest, RowTopsAndHitTestFollowTheDrawnRows) {
    // Rows are 37.5 pixels apart and a half rounds to the even number: 37.5 gives 38, but 112.5
    // gives 112 and 262.5 gives 262. Plain rounding up would put some rows one pixel lower.
    const int tops[] = {0, 38, 75, 112, 150, 188, 225, 262, 300};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(PictureList::rowTop(k), tops[k]) << k;
    fill(6);
    // Only whole rows count: the sixth starts at 188 and is cut off by the height of 200, so one
    // step of scrolling remains.
    EXPECT_EQ(m_list.VisibleRows(), 5);
    EXPECT_EQ(m_list.scrollMaximum(), 1);
    // The pixel at a row's top still belongs to the row above: 38 hits item 1 and 39 item 2, and
    // likewise 188 hits item 5 and 189 item 6.
    struct Hit {
        double y;
        int64_t item;
    };
    // Y = 195 lies in the band of item 6 (189 to 229), drawn over item 5's.
    for (const Hit& h : {Hit{0, 1}, Hit{38, 1}, Hit{39, 2}, Hit{188, 5}, Hit{189, 6}, Hit{195, 6}})
        EXPECT_EQ(m_list.itemAt(h.y), h.item) << h.y;
}

TEST_F(PictureListTest, LeftClickEventSequences) {
    fill(3);
    click(50);
    EXPECT_EQ(m_list.ListIndex(), 2);
    // The index changes before MouseDown is raised, so a MouseDown handler already sees the new
    // selection; ItemClick comes last.
    EXPECT_EQ(m_events, (std::vector<std::string>{"7", "1", "5", "3", "6:2"}));
    m_events.clear();
    click(190); // below the last item: the selection stays
    EXPECT_EQ(m_list.ListIndex(), 2);
    // Three rows end near y = 112, so 190 hits none. The change event still comes twice, and
    // ItemClick names the item that stays selected.
    EXPECT_EQ(m_events, (std::vector<std::string>{"7", "7", "1", "5", "3", "6:2"}));
    m_events.clear();
    // The right button raises MouseUp alone and does not select, although y = 10 lies over item 1.
    click(10, Qt::RightButton);
    EXPECT_EQ(m_events, (std::vector<std::string>{"5"}));
    EXPECT_EQ(m_list.ListIndex(), 2);
}

TEST_F(PictureListTest, KeysOnEmptyAndFilledLists) {
    // Home goes to index 1 and End to the item count, here 0; both raise the change event even
    // though the list has no items.
    key(Qt::Key_Home);
    EXPECT_EQ(m_list.ListIndex(), 1);
    key(Qt::Key_End);
    EXPECT_EQ(m_list.ListIndex(), 0);
    EXPECT_EQ(m_events, (std::vector<std::string>{"7", "7"}));
    fill(3);
    // From index 0 the two Down keys reach 2 and Right, which moves like Down, reaches 3.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Down); // at the last row: nothing
    EXPECT_EQ(m_list.ListIndex(), 3);
    key(Qt::Key_Up);
    EXPECT_EQ(m_list.ListIndex(), 2);
}

TEST_F(PictureListTest, SelectionAndStripesAndUnreadablePictures) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath("red.png")));
    // Colours hold red in the lowest byte, so 0xFF0000 is the blue that QColor writes as (0, 0,
    // 255); white and 0x00FF00 read the same both ways.
    m_list.setBackColor(0xFFFFFF);
    m_list.Color2 = 0x00FF00;
    m_list.setSelectBackColor(0xFF0000);
    m_list.AddItem("one", "", "", folder.filePath("red.png"));
    m_list.AddItem("two", "", "", folder.filePath("missing.png"));
    m_list.AddItem("three", "", "", "");
    m_list.setListIndex(3);
    const QImage& s = m_list.surface();
    EXPECT_EQ(s.pixel(10, 10), QColor(Qt::red).rgb());        // row 1's icon
    EXPECT_EQ(s.pixel(10, 38 + 10), QColor(0, 255, 0).rgb()); // row 2: stripe, no icon
    EXPECT_EQ(s.pixel(10, 75 + 10), QColor(0, 0, 255).rgb()); // row 3 selected
    // Far to the right of the icon, to show that the selection fill spans the row.
    EXPECT_EQ(s.pixel(120, 75 + 10), QColor(0, 0, 255).rgb());
}

TEST_F(PictureListTest, LongListsScrollToTheirEnd) {
    // More rows than a signed 16-bit number can count (32767), so a position or range stored that
    // narrowly could not reach the end.
    for (int i = 0; i < 40000; ++i)
        m_list.AddItem("row", "", "", "");
    EXPECT_EQ(m_list.scrollMaximum(), 40000 - 5);
    m_list.gotbar();
    EXPECT_TRUE(m_list.scrollBar().isVisible());
    EXPECT_EQ(m_list.scrollBar().MaxValue(), 40000 - 5);
    m_list.scrollBar().setValue(40000 - 5);
    EXPECT_EQ(m_list.scrollPosition(), 40000 - 5);
    // y = 10 is in the topmost visible row, whose item is the scroll position plus 1, here 39996.
    EXPECT_EQ(m_list.itemAt(10), 40000 - 5 + 1);
}

TEST_F(PictureListTest, GotbarHidesTheBarWhenTheRowsFit) {
    fill(3);
    m_list.gotbar();
    EXPECT_FALSE(m_list.scrollBar().isVisible());
    EXPECT_EQ(m_list.Caption(2), "Item 2");
    // With three items the valid indexes are 1 to 3: reading outside them gives an empty caption,
    // and writing returns false and changes nothing that is read here.
    EXPECT_EQ(m_list.Caption(9), "");
    EXPECT_FALSE(m_list.setCaption(4, "x"));
    EXPECT_FALSE(m_list.setItemKey(0, "x"));
}

} // namespace
} // namespace korvane
