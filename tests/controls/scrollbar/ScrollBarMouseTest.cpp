/*
 * Drives the bar's pointer handlers directly, without real mouse events, and checks the value, the
 * thumb's place and the counted events. An arrow press starts that arrow's repeat timer, each tick
 * steps, the release stops the timer and the click adds one last step. A track press pages, while
 * a thumb drag raises Scroll as it moves and Change at the release. Most cases use a bar 1945
 * twips long: two buttons and a thumb of 315 each leave 1000 twips of travel, from 315 to 1315, or
 * 100 twips for each value from 0 to 10.
 */
#include "ScrollBarFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

using test::CountedBar;

TEST(ScrollBarArrows, OneClickStepsOnceAndLeavesNoRepeatRunning) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    bar->setValue(5);
    // Drops whatever setValue counted, so that only the click is measured.
    bar.changes = 0;
    // A fast click: press, release over the button, click.
    bar->onArrowPressed(ScrollBar::ArrowDown);
    EXPECT_TRUE(bar->repeatTimer(ScrollBar::ArrowDown).isRunning());
    bar->onArrowReleased(ScrollBar::ArrowDown, true);
    EXPECT_FALSE(bar->repeatTimer(ScrollBar::ArrowDown).isRunning());
    bar->onArrowClicked(ScrollBar::ArrowDown);
    EXPECT_EQ(bar->Value(), 6);
    EXPECT_EQ(bar.changes, 1);
    // Hold and timer are kept for each arrow separately, so all four are checked, not just the one
    // that was pressed.
    for (int arrow = 0; arrow < 4; ++arrow) {
        EXPECT_FALSE(bar->repeatTimer(ScrollBar::Arrow(arrow)).isRunning());
        EXPECT_FALSE(bar->isArrowHeld(ScrollBar::Arrow(arrow)));
    }
}

// Three ticks and one click make four steps of 2, so 50 becomes 58 or 42. The range up to 100
// keeps both results clear of the ends, where clamping would hide a missing or extra step.
TEST(ScrollBarArrows, ThreeRepeatTicksAndTheClickStepFourTimes) {
    struct Case {
        ScrollBar::Arrow arrow;
        bool vertical;
        int32_t expected;
    };
    const Case cases[] = {{ScrollBar::ArrowDown, true, 50 + 4 * 2},
                          {ScrollBar::ArrowUp, true, 50 - 4 * 2},
                          {ScrollBar::ArrowRight, false, 50 + 4 * 2},
                          {ScrollBar::ArrowLeft, false, 50 - 4 * 2}};
    for (const Case& c : cases) {
        PropertyBag bag = c.vertical ? test::verticalBag() : PropertyBag();
        bag.WriteProperty("MaxValue", 100, 10);
        bag.WriteProperty("SmallChange", 2, 1);
        bag.WriteProperty("Value", 50, 0);
        CountedBar bar(bag, c.vertical ? 315 : 3000, c.vertical ? 3000 : 315);
        bar->onArrowPressed(c.arrow);
        EXPECT_EQ(bar->Value(), 50); // the press itself does not step
        for (int tick = 0; tick < 3; ++tick)
            bar->repeatTimer(c.arrow).fire();
        bar->onArrowReleased(c.arrow, true);
        bar->onArrowClicked(c.arrow);
        EXPECT_EQ(bar->Value(), c.expected) << c.arrow;
        EXPECT_EQ(bar.changes, 4) << c.arrow;
    }
}

// Stepping up from 0 is held at 0, and the Change is raised even though the value stays the same.
TEST(ScrollBarArrows, StepsAtTheEndsStillRaiseChange) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    bar->onArrowPressed(ScrollBar::ArrowUp);
    bar->onArrowReleased(ScrollBar::ArrowUp, false);
    bar->onArrowClicked(ScrollBar::ArrowUp);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(bar.changes, 1);
}

TEST(ScrollBarArrows, ATickWithNoButtonHeldStopsItsTimer) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    // The timer is started without a press, so its first tick finds no held arrow. It must then
    // switch itself off without stepping.
    bar->repeatTimer(ScrollBar::ArrowDown).setEnabled(true);
    bar->repeatTimer(ScrollBar::ArrowDown).fire();
    EXPECT_FALSE(bar->repeatTimer(ScrollBar::ArrowDown).isRunning());
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(bar.changes, 0);
}

TEST(ScrollBarArrows, HidingOrDisablingAHeldButtonEndsTheRepeat) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    // The bar has to be visible for the hide() further down to matter, since Qt sends no hide
    // event to a window that is not shown.
    bar->show();
    bar->onArrowPressed(ScrollBar::ArrowDown);
    bar->setMaxValue(20); // a new layout keeps the hold
    EXPECT_TRUE(bar->isArrowHeld(ScrollBar::ArrowDown));
    EXPECT_TRUE(bar->repeatTimer(ScrollBar::ArrowDown).isRunning());
    // No release arrives in this case, so disabling must itself drop the hold and stop the timer,
    // or the bar would go on stepping.
    bar->setEnabledValue(false);
    EXPECT_FALSE(bar->isArrowHeld(ScrollBar::ArrowDown));
    EXPECT_FALSE(bar->repeatTimer(ScrollBar::ArrowDown).isRunning());

    // The bar is enabled again and another arrow is held, so that hiding is tested apart from
    // disabling.
    bar->setEnabledValue(true);
    bar->onArrowPressed(ScrollBar::ArrowUp);
    bar->hide();
    EXPECT_FALSE(bar->repeatTimer(ScrollBar::ArrowUp).isRunning());
}

TEST(ScrollBarTrack, PagesTowardsThePress) {
    struct Case {
        bool vertical;
        float x, y;
        int32_t expected;
    };
    // The thumb of value 5 lies at 815 twips along a 1945-twip bar.
    const Case cases[] = {
        {true, 100, 1500, 7},  {true, 100, 400, 3},  {true, 100, 815, 3},  {true, 100, 816, 7},
        {false, 1500, 100, 7}, {false, 400, 100, 3}, {false, 815, 100, 3},
    };
    for (const Case& c : cases) {
        CountedBar bar(c.vertical ? test::verticalBag() : PropertyBag(), c.vertical ? 315 : 1945,
                       c.vertical ? 1945 : 315);
        bar->setValue(5);
        bar.changes = 0;
        // One page is the default large change of 2, so 5 becomes 7 or 3. The press is compared
        // with the thumb's leading edge: exactly 815 still pages back, and 816 pages forward.
        bar->onTrackPressed(c.x, c.y);
        EXPECT_EQ(bar->Value(), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(bar.changes, 1);
    }
}

// The value comes from the thumb's place as (top - 315) / 100, rounded with halves going to the
// even number: 365 gives 0.5 and so 0, while 465 gives 1.5 and so 2. Targets outside the travel
// are clamped first, so 5000 ends at 1315 with value 10.
TEST(ScrollBarThumb, DragSetsTheValueFromThePlaceAndChangesAtTheRelease) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    ASSERT_FLOAT_EQ(bar->thumb().top(), 315);
    bar->onThumbPressed(100, 0);
    EXPECT_TRUE(bar->isDragging());
    struct Step {
        float top;
        int32_t value;
    };
    const Step steps[] = {{815, 5}, {365, 0}, {465, 2}, {5000, 10}, {-5000, 0}, {1315, 10}};
    int scrolls = 0;
    for (const Step& step : steps) {
        // Pointer places are relative to the thumb, which moves with each step, so the offset is
        // worked out afresh: from 815 to 365 it is -450. The press at 0 means no grab offset has
        // to be added.
        const float y = step.top - bar->thumb().top();
        bar->onThumbMoved(100, y, true);
        const float expectedTop = std::clamp(step.top, 315.0f, 1315.0f);
        EXPECT_FLOAT_EQ(bar->thumb().top(), expectedTop) << step.top;
        EXPECT_EQ(bar->Value(), step.value) << step.top;
        EXPECT_EQ(bar.scrolls, ++scrolls);
    }
    // A move that leaves the thumb where it is raises nothing.
    bar->onThumbMoved(100, 0.3f, true);
    EXPECT_EQ(bar.scrolls, scrolls);
    // Six moves have changed the value, but Change waits for the release and then comes once for
    // the whole drag.
    EXPECT_EQ(bar.changes, 0);
    bar->onThumbReleased(false);
    EXPECT_FALSE(bar->isDragging());
    EXPECT_EQ(bar.changes, 1);
    // After the release, moves no longer drag.
    bar->onThumbMoved(100, -400, true);
    // Had the drag still been on, this move would have taken the thumb to 915.
    EXPECT_FLOAT_EQ(bar->thumb().top(), 1315);

    // A second drag that does not move the thumb raises no Change.
    bar->onThumbPressed(100, 0);
    bar->onThumbReleased(true);
    EXPECT_EQ(bar.changes, 1);
    EXPECT_EQ(bar.scrolls, scrolls);
}

TEST(ScrollBarThumb, APressAwayFromTheLeadingEdgeCountsTheFirstStepAsAMove) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    bar->onThumbPressed(100, 150); // the pointer at 465, the thumb at 315
    bar->onThumbMoved(100, 150, true);
    EXPECT_FLOAT_EQ(bar->thumb().top(), 315);
    // The thumb stays at 315, but the pointer at 465 differs from it, and that is enough for the
    // first move to raise Scroll. The drag then counts as moved, so the release raises Change as
    // well.
    EXPECT_EQ(bar.scrolls, 1);
    bar->onThumbReleased(true);
    EXPECT_EQ(bar.changes, 1);
}

TEST(ScrollBarThumb, DragWithoutButtonsRunsOverTheWholeBar) {
    PropertyBag bag = test::verticalBag();
    bag.WriteProperty("ButtonsVisible", false, true);
    CountedBar bar(bag, 315, 1945);
    EXPECT_FLOAT_EQ(bar->thumb().top(), 0);
    bar->onThumbPressed(100, 0);
    bar->onThumbMoved(100, 5000, true);
    // Without buttons the travel runs from 0 to 1945 - 315 = 1630, and the far pointer is clamped
    // to that end.
    EXPECT_FLOAT_EQ(bar->thumb().top(), 1630);
    EXPECT_EQ(bar->Value(), 10);
    bar->onThumbReleased(true);
    bar->setValue(5);
    // Half of 1630 is 815, the same place value 5 has on a bar with buttons, where it is 315 +
    // 500.
    EXPECT_FLOAT_EQ(bar->thumb().top(), 815);
}

// An empty bag gives a horizontal bar. Moving 500 along x takes the thumb from 315 to 815, which
// is value 5, and its place across the bar stays 0.
TEST(ScrollBarThumb, HorizontalDragMovesAlongX) {
    CountedBar bar(PropertyBag(), 1945, 315);
    bar->onThumbPressed(0, 100);
    bar->onThumbMoved(500, 100, true);
    EXPECT_FLOAT_EQ(bar->thumb().left(), 815);
    EXPECT_FLOAT_EQ(bar->thumb().top(), 0);
    EXPECT_EQ(bar->Value(), 5);
}

TEST(ScrollBarThumb, HidingTheThumbEndsItsDrag) {
    CountedBar bar(test::verticalBag(), 315, 1945);
    bar->show();
    bar->onThumbPressed(100, 0);
    // Hiding stands in for the release that will not come; otherwise the bar would still be
    // dragging when shown again.
    bar->hide();
    EXPECT_FALSE(bar->isDragging());
}

} // namespace
} // namespace korvane
