// Click to painted page change on a real X display, in three cases: two pages of 200 labels and
// 50 images (250 objects) whose labels jump to each other, two full pages (1280 x 800) of 50
// alpha pictures whose pictures jump to each other, and two pages of 300 objects of each of the
// 24 kinds (7,200), which print their ratio to two plain pages of a label each. Each round sends a
// click to an object of the shown page through the main window's platform window, then waits until
// the X server's screen shows the new page's back colour; the time runs from the click to that
// frame.
//
// The reference of each round, taken in the same round: the time the same X server takes to show
// a plain full-window image that this process puts, from the request to the frame, in a window
// of the page window's size and place. That is the floor of any page change. Each case prints
// its median, the reference's median, their ratio, and its ratio to its frame budget: 16 ms for
// the 250 objects, 33 ms for the 50 alpha pictures (one and two frames at 60 Hz).
//
// The runtime keeps the pictures it decoded, so after the first visit of each page the alpha
// case's changes decode nothing. Two more alpha cases show what that leaves out: the first visit
// of a page (the kept pictures are emptied before every click; the pictures are decoded ahead of
// the build on worker threads), and the pictures decoded in the build's own steps, neither ahead
// nor kept, as a page change did before.
//
// The benchmark starts its own Xvfb (1280x800x24) unless KORVANE_BENCH_DISPLAY names a display.

#include "../support/Spread.h"
#include "../support/XvfbDisplay.h"
#include "PageBenchProject.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace korvane;

namespace {

// The pages' back colours as OLE colours (blue, green, red bytes) and as the screen shows them.
const QString kFirstBack = QStringLiteral("16777215");  // white
const QString kSecondBack = QStringLiteral("12648384"); // 0xC0FFC0: light green
const QRgb kFirstRgb = qRgb(255, 255, 255);
const QRgb kSecondRgb = qRgb(192, 255, 192);
// The reference's two images, in colours no page shows.
const QRgb kReferenceRgb[2] = {qRgb(40, 40, 160), qRgb(160, 40, 40)};

const QString kJumpToSecond = QStringLiteral("jump***Sepa***Second");
const QString kJumpToFirst = QStringLiteral("jump***Sepa***First");
const QByteArray kPageNames = "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n";

// One case: its pages, the points clicked on the first and on the second page, a point of the
// page that no object covers, and the frame budget of its target.
struct PageCase {
    const char* name;
    bool alphaPictures;
    QPoint firstClick;
    QPoint secondClick;
    QPoint backgroundPoint;
    double budgetMs;
    enum Pictures { Kept, FirstVisit, InSteps } pictures = Kept;
    int mixedPerKind = -1; // objects of each kind of a mixed page; -1: not a mixed page
};

// Labels: the centres of labels 1 and 2; the background between the first and second rows of
// labels (twips 375 down, 75 across).
const PageCase kObjects{"250 objects",      false,         QPoint(40 + 1, 10),
                        QPoint(80 + 1, 10), QPoint(5, 25), 16};
// Alpha pictures: the centres of pictures 1 and 2; the margin left of the first picture.
const PageCase kAlpha{"50 alpha pictures",          true,         bench::alphaPictureCentre(1),
                      bench::alphaPictureCentre(2), QPoint(2, 2), 33};
const PageCase kAlphaFirstVisit{"50 alpha pictures, first visit",
                                true,
                                bench::alphaPictureCentre(1),
                                bench::alphaPictureCentre(2),
                                QPoint(2, 2),
                                33,
                                PageCase::FirstVisit};
const PageCase kAlphaInSteps{"50 alpha pictures, decoded in the steps",
                             true,
                             bench::alphaPictureCentre(1),
                             bench::alphaPictureCentre(2),
                             QPoint(2, 2),
                             33,
                             PageCase::InSteps};

// Pages of every kind of object: 300 of each (7,200), and a plain page of nothing but the label
// that is clicked, whose change the mixed page's change is compared with. The background below
// the objects' bands.
const PageCase kMixed{"7,200 mixed objects", false, bench::kMixedClick, bench::kMixedClick,
                      QPoint(5, 590),        16,    PageCase::Kept,     300};
const PageCase kPlain{"plain page",   false, bench::kMixedClick, bench::kMixedClick,
                      QPoint(5, 590), 16,    PageCase::Kept,     0};

// The colour the X server shows at a point of a window: a round trip, so every drawing the
// program sent before has reached the screen.
QRgb screenPixel(const QWidget& window, QPoint point) {
    const QPoint global = window.mapToGlobal(point);
    const QPixmap grab = window.screen()->grabWindow(0, global.x(), global.y(), 1, 1);
    return grab.toImage().pixel(0, 0) | 0xFF000000u;
}

// Runs events until the screen shows `colour` at the point; false after the time given.
bool waitForColour(const QWidget& window, QPoint point, QRgb colour, qint64 timeoutMs = 2000) {
    QElapsedTimer waited;
    waited.start();
    while (screenPixel(window, point) != (colour | 0xFF000000u)) {
        if (waited.elapsed() > timeoutMs) return false;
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

// Runs events for a while, as between two clicks of a user: the page's timers (transition, live
// text) run.
void settle(int ms) {
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The reference: a frameless window that paints one full-window image, white or green.
class ImageWindow : public QWidget {
  public:
    explicit ImageWindow(const QRect& geometry)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(geometry);
        m_images[0] = QImage(geometry.size(), QImage::Format_RGB32);
        m_images[0].fill(kReferenceRgb[0]);
        m_images[1] = QImage(geometry.size(), QImage::Format_RGB32);
        m_images[1].fill(kReferenceRgb[1]);
    }
    void showImage(int which) {
        m_shown = which;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_images[m_shown]);
    }

  private:
    QImage m_images[2];
    int m_shown = 0;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct CaseResult {
    const PageCase* pageCase;
    double pageMs;
    double referenceMs;
    double buildMs;
};
std::vector<CaseResult>& results() {
    static std::vector<CaseResult> all;
    return all;
}

// Times the reference in the window shown over the page window: from the request for the other
// image to the frame that shows it. The page window shows again afterwards.
bool timeReference(ImageWindow& reference, const QWidget& page, const PageCase& pageCase,
                   QRgb pageColour, double& ms) {
    reference.showImage(0);
    // Above the page window, which the runtime raises.
    reference.show();
    reference.raise();
    if (!waitForColour(reference, pageCase.backgroundPoint, kReferenceRgb[0])) return false;
    settle(5);
    QElapsedTimer timer;
    timer.start();
    reference.showImage(1);
    if (!waitForColour(reference, pageCase.backgroundPoint, kReferenceRgb[1])) return false;
    ms = double(timer.nsecsElapsed()) / 1e6;
    reference.hide();
    return waitForColour(page, pageCase.backgroundPoint, pageColour);
}

void BM_ClickToPaintedPage(benchmark::State& state, const PageCase& pageCase) {
    bench::PageBenchProject project(
        {{kFirstBack, kJumpToSecond, pageCase.alphaPictures, pageCase.mixedPerKind},
         {kSecondBack, kJumpToFirst, pageCase.alphaPictures, pageCase.mixedPerKind}},
        {{QStringLiteral("pageslist.pge"), kPageNames}});
    MainWindow window;
    window.pagePictures.setEnabled(pageCase.pictures != PageCase::InSteps);
    window.Load();
    // A page of thousands of objects takes seconds.
    constexpr qint64 kPageTimeoutMs = 120000;
    if (!waitForColour(window, pageCase.backgroundPoint, kFirstRgb, kPageTimeoutMs)) {
        state.SkipWithError("the first page never showed on the display");
        return;
    }
    settle(30);
    ImageWindow reference(window.geometry());
    bool onFirst = true;
    std::vector<double> pages, references, builds;
    for (auto _ : state) {
        if (pageCase.pictures == PageCase::FirstVisit) window.pagePictures.cache().clear();
        QElapsedTimer timer;
        timer.start();
        click(window, onFirst ? pageCase.firstClick : pageCase.secondClick);
        builds.push_back(double(timer.nsecsElapsed()) / 1e6);
        onFirst = !onFirst;
        const QRgb pageColour = onFirst ? kFirstRgb : kSecondRgb;
        if (!waitForColour(window, pageCase.backgroundPoint, pageColour, kPageTimeoutMs)) {
            state.SkipWithError("the new page never showed on the display");
            return;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        pages.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        state.PauseTiming();
        settle(30);
        double referenceMs = 0;
        if (!timeReference(reference, window, pageCase, pageColour, referenceMs)) {
            state.SkipWithError("the reference image never showed on the display");
            return;
        }
        references.push_back(referenceMs);
        settle(30);
        state.ResumeTiming();
    }
    const CaseResult result{&pageCase, median(pages), median(references), median(builds)};
    results().push_back(result);
    state.counters["median_ms"] = result.pageMs;
    state.counters["reference_ms"] = result.referenceMs;
    // The part of each change spent inside the click: the page build, and the drawing of the new
    // page, which the change does before it returns.
    state.counters["build_ms"] = result.buildMs;
    state.counters["x_reference"] = result.pageMs / result.referenceMs;
    state.counters["x_budget"] = result.pageMs / pageCase.budgetMs;
    if (pageCase.pictures == PageCase::FirstVisit) {
        state.counters["first_visit_ms"] = result.pageMs;
        state.counters["x_budget_first"] = result.pageMs / pageCase.budgetMs;
    }
}
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, objects250, kObjects)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, plain, kPlain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, mixed7200, kMixed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, alpha50, kAlpha)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, alpha50_first_visit, kAlphaFirstVisit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, alpha50_in_steps, kAlphaInSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void printRatios() {
    for (const CaseResult& result : results()) {
        std::printf("%s: median %.2f ms (build %.2f ms), reference (full-window image) %.2f ms: "
                    "%.2f x the reference; %.2f x the budget of %.0f ms\n",
                    result.pageCase->name, result.pageMs, result.buildMs, result.referenceMs,
                    result.pageMs / result.referenceMs, result.pageMs / result.pageCase->budgetMs,
                    result.pageCase->budgetMs);
    }
    const auto median = [](const PageCase& pageCase) {
        std::vector<double> ms;
        for (const CaseResult& result : results())
            if (result.pageCase == &pageCase) ms.push_back(result.pageMs);
        return ::median(ms);
    };
    if (median(kPlain) > 0 && median(kMixed) > 0)
        std::printf("%s: %.1f x a plain page\n", kMixed.name, median(kMixed) / median(kPlain));
    // With --benchmark_repetitions, each case's rounds: the spread of its medians' ratio to the
    // budget.
    std::vector<const PageCase*> cases;
    for (const CaseResult& result : results())
        if (std::find(cases.begin(), cases.end(), result.pageCase) == cases.end())
            cases.push_back(result.pageCase);
    for (const PageCase* pageCase : cases) {
        std::vector<double> budgets;
        for (const CaseResult& result : results())
            if (result.pageCase == pageCase) budgets.push_back(result.pageMs / pageCase->budgetMs);
        if (budgets.size() < 2) continue;
        const std::string what = std::string(pageCase->name) + ", x the budget (" +
                                 std::to_string(budgets.size()) + " rounds):";
        bench::Spread::print(what.c_str(), budgets, 66);
    }
}

} // namespace

int main(int argc, char** argv) {
    bench::XvfbDisplay display;
    if (!display.startForQt()) return 1;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        printRatios();
    }
    return 0;
}
