/*
 * Steps a mouse exit tracker by hand: the test places the cursor and calls onPoll itself, so no
 * timer has to run, and counts the exits reported.
 */
#include "controls/pictures/MouseExitTracker.h"

#include <QCursor>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(MouseExitTrackerTest, ReportsLeavingOnceAndCancelsOnlyForItsOwner) {
    QWidget container;
    container.setGeometry(100, 100, 80, 60);
    auto* child = new QWidget(&container);
    child->setGeometry(40, 0, 40, 60);
    container.show();
    MouseExitTracker tracker;
    int exits = 0;
    tracker.MouseExited = [&] { ++exits; };
    tracker.arm(&container, 7);
    EXPECT_TRUE(tracker.isArmed());
    QCursor::setPos(container.mapToGlobal(QPoint(10, 10)));
    tracker.onPoll();
    EXPECT_EQ(exits, 0);
    QCursor::setPos(container.mapToGlobal(QPoint(50, 10))); // over a child: outside
    bool keep = true;
    // The handler captures keep by reference, so changing the variable later changes its answer at
    // the next poll.
    tracker.AnticipateExit = [&](bool& k) { k = keep; };
    tracker.onPoll();
    EXPECT_EQ(exits, 0); // kept alive by the handler
    keep = false;
    tracker.onPoll();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(tracker.isArmed());
    EXPECT_EQ(tracker.owner(), 0);

    // Arming again after an exit works, and neither cancel adds to the count.
    tracker.arm(&container, 7);
    tracker.cancelNoEvent(8);
    EXPECT_TRUE(tracker.isArmed());
    tracker.cancelNoEvent(7);
    EXPECT_FALSE(tracker.isArmed());
    tracker.arm(nullptr, 9); // no container: only the owner is noted
    EXPECT_EQ(tracker.owner(), 9);
    EXPECT_FALSE(tracker.isArmed());
    // Reports an exit though nothing is armed, taking the count from 1 to 2.
    tracker.forceExit();
    EXPECT_EQ(exits, 2);
}

} // namespace
} // namespace korvane
