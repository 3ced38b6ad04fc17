// Click to painted page change on a real X display: two pages of 200 labels and 50 images whose
// labels jump to each other. Each iteration sends a click to a label of the shown page through
// the main window's platform window, then waits until the X server's screen shows the new
// page's back colour; the time runs from the click to that frame. The benchmark starts its own
// Xvfb (1280x800x24) unless KORVANE_BENCH_DISPLAY names a display to use. Target: under 33 ms
// (two frames at 60 Hz), stretch 16 ms.

#include "../support/XvfbDisplay.h"
#include "PageBenchProject.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace korvane;

namespace {

// The pages' back colours as OLE colours (blue, green, red bytes) and as the screen shows them.
const QString kFirstBack = QStringLiteral("16777215");  // white
const QString kSecondBack = QStringLiteral("12648384"); // 0xC0FFC0: light green
const QRgb kFirstRgb = qRgb(255, 255, 255);
const QRgb kSecondRgb = qRgb(192, 255, 192);

// A point of the page that no label or image covers: between the first and second rows of
// labels (twips 375 down, 75 across).
const QPoint kBackgroundPoint(5, 25);
// The centres of the labels clicked on the first and on the second page (labels 1 and 2).
const QPoint kFirstClick(40 + 1, 10);
const QPoint kSecondClick(80 + 1, 10);

// The colour the X server shows at a point of the window: a round trip, so every drawing the
// program sent before has reached the screen.
QRgb screenPixel(const QWidget& window, QPoint point) {
    const QPoint global = window.mapToGlobal(point);
    const QPixmap grab = window.screen()->grabWindow(0, global.x(), global.y(), 1, 1);
    return grab.toImage().pixel(0, 0) | 0xFF000000u;
}

// Runs events until the screen shows `colour` at the background point; false after two seconds.
bool waitForColour(const QWidget& window, QRgb colour) {
    QElapsedTimer waited;
    waited.start();
    while (screenPixel(window, kBackgroundPoint) != (colour | 0xFF000000u)) {
        if (waited.elapsed() > 2000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void click(QWidget& window, QPoint point) {
    QWindow* platformWindow = window.windowHandle();
    const QPointF local(point);
    const QPointF global(window.mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(platformWindow, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(platformWindow, &release);
}

void BM_ClickToPaintedPage(benchmark::State& state) {
    bench::PageBenchProject project(
        {{kFirstBack, QStringLiteral("jump***Sepa***Second")},
         {kSecondBack, QStringLiteral("jump***Sepa***First")}},
        {{QStringLiteral("pageslist.pge"), "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n"}});
    MainWindow window;
    window.Load();
    if (!waitForColour(window, kFirstRgb)) {
        state.SkipWithError("the first page never showed on the display");
        return;
    }
    bool onFirst = true;
    double inClick = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        click(window, onFirst ? kFirstClick : kSecondClick);
        inClick += double(timer.nsecsElapsed());
        onFirst = !onFirst;
        if (!waitForColour(window, onFirst ? kFirstRgb : kSecondRgb)) {
            state.SkipWithError("the new page never showed on the display");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // The page's timers (transition, live text) run before the next click, as between two
        // clicks of a user.
        state.PauseTiming();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 30)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    // The part of each change spent inside the click: the page build.
    state.counters["build_ms"] = benchmark::Counter(inClick / 1e6 / double(state.iterations()),
                                                    benchmark::Counter::kDefaults);
}
BENCHMARK(BM_ClickToPaintedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    bench::XvfbDisplay display;
    if (!display.startForQt()) return 1;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    return 0;
}
