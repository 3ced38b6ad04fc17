#include "toolkit/AfterFirstPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A window that counts its paints while shown, and the work of a step.
class CountingWindow : public QWidget {
  public:
    CountingWindow() { resize(80, 60); }
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (isVisible()) ++paints;
    }
};

// Runs the event loop until the condition holds or the time has passed.
template <typename Condition> bool runEventsUntil(Condition condition, int milliseconds = 1000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

TEST(AfterFirstPaint, AStepWaitsForTheFirstPaintAndRunsOnceAfterIt) {
    CountingWindow window;
    AfterFirstPaint after(window);
    int runs = 0;
    int paintsSeen = -1;
    after.set([&] {
        ++runs;
        paintsSeen = window.paints;
    });
    // Drawn off the screen, the window has not shown anything yet.
    window.grab();
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(after.pending());

    window.show();
    EXPECT_EQ(runs, 0) << "showing is not painting";
    ASSERT_TRUE(runEventsUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
    EXPECT_GE(paintsSeen, 1) << "the step runs after the paint, not before it";
    EXPECT_FALSE(after.pending());
    window.update();
    runEventsUntil([] { return false; }, 100);
    EXPECT_EQ(runs, 1);

    // Given after the first paint, a step runs as soon as the event loop runs.
    after.set([&] { runs += 10; });
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(runEventsUntil([&] { return runs == 11; }));
}

TEST(AfterFirstPaint, WhatNeedsTheStepRunsItFirstAndADroppedStepNeverRuns) {
    CountingWindow window;
    AfterFirstPaint after(window);
    int runs = 0;
    after.set([&] {
        ++runs;
        after.runNow(); // asking again while it runs does not run it twice
    });
    after.runNow();
    EXPECT_EQ(runs, 1);
    after.runNow();
    EXPECT_EQ(runs, 1);

    after.set([&] { ++runs; });
    after.drop();
    window.show();
    ASSERT_TRUE(runEventsUntil([&] { return window.paints > 0; }));
    runEventsUntil([] { return false; }, 100);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(after.pending());
}

} // namespace
} // namespace korvane
