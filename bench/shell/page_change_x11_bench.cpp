// A page change as the user sees it, on a real X display: from a click put into the X server's
// input queue (XTest), as a user's click arrives, to the last rectangle of the new page drawn into
// the window, as the X server reports it (DAMAGE, seen from a connection of the benchmark's own).
// A change ends when the new page is on the screen and nothing more is drawn into the window for
// 150 ms; after that the window's pixels are compared with the page as it stood after a long
// wait, so a change that stopped half-way is an error, not a fast round. The mixed pages never
// fall quiet (their scrolling texts, GIFs and text carets keep drawing), so their change, and
// the plain page's it is compared with, ends with the first picture of the whole new page: the
// last rectangle of the window's first drawing after the click's event, inside which the page is
// built behind the old page's picture. A change is whole when nothing of the page's still part
// (the pixels that stay the same while the page stands) is drawn in the half second after it.
//
// Cases: two pages of 200 labels and 50 images (250 objects) whose labels jump to each other, the
// same on a disc with a title bar (the band above the pages), which prints its ratio to them, two
// full pages (1280 x 800) of 50 alpha pictures whose pictures jump to each other, and two pages
// of 300 objects of each of the 24 kinds (7,200) and of 150 (3,600), which print their ratio to
// two plain pages of a label each. The runtime
// keeps the pictures it decoded, so after the first visit of each page the alpha case decodes
// nothing; two more alpha cases show what that leaves out: the first visit of a page (the kept
// pictures are emptied before every click; they are decoded ahead of the build on worker
// threads), and the pictures decoded in the build's own steps, neither ahead nor kept.
//
// The reference of each round, measured in the same round over the same span: a window of the
// page window's size and place that puts one full-window image on the same X server when it is
// clicked, from the click in the input queue to its last rectangle. That is the floor of any page
// change. Each case prints the spread (min / median / max) of its rounds and of the reference's,
// the ratio of their medians, and the ratio of its median to its frame budget: 16 ms for the 250
// objects, 33 ms for the 50 alpha pictures (one and two frames at 60 Hz). Also: the time spent
// inside the click's own event (the build and the drawing), the first rectangle's time and the
// number of rectangles that carried the new page to the server.
//
// The benchmark starts its own Xvfb (1280x800x24) unless KORVANE_BENCH_DISPLAY names a display.
// The load average of the machine is printed at the start and the end, since it moves every
// figure.

#include "../support/BenchOptions.h"
#include "../support/Spread.h"
#include "../support/XDamageWatch.h"
#include "../support/XvfbDisplay.h"
#include "PageBenchProject.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace korvane;

namespace {

// The pages' back colours as OLE colours (blue, green, red bytes).
const QString kFirstBack = QStringLiteral("16777215");  // white
const QString kSecondBack = QStringLiteral("12648384"); // 0xC0FFC0: light green
// The reference's two images, in colours no page shows.
const QRgb kReferenceRgb[2] = {qRgb(40, 40, 160), qRgb(160, 40, 40)};

const QString kJumpToSecond = QStringLiteral("jump***Sepa***Second");
const QString kJumpToFirst = QStringLiteral("jump***Sepa***First");
const QByteArray kPageNames = "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n";

// A change is over once nothing has been drawn into the window for this long.
constexpr int kSettleMs = 150;
// Before a click, the pointer rests on the object this long with nothing drawn.
constexpr int kRestMs = 40;
// A page of thousands of objects takes seconds.
constexpr int kTimeoutMs = 120000;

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
    bool titleBar = false; // the archive holds a title-bar skin: the band stands above the pages
};

// Labels: the centres of labels 1 and 2; the background between the first and second rows of
// labels (twips 375 down, 75 across).
const PageCase kObjects{"250 objects",      false,         QPoint(40 + 1, 10),
                        QPoint(80 + 1, 10), QPoint(5, 25), 16};
// The same pages with the title bar's band above them, whose change is compared with theirs.
const PageCase kObjectsTitleBar{"250 objects, title bar",
                                false,
                                QPoint(40 + 1, 10),
                                QPoint(80 + 1, 10),
                                QPoint(5, 25),
                                16,
                                PageCase::Kept,
                                -1,
                                true};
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

// Pages of every kind of object: 300 of each (7,200), half as many (3,600), whose ratio shows
// how the change grows with the objects, and a plain page of nothing but the label that is
// clicked, whose change the mixed pages' change is compared with. The background below the
// objects' bands.
const PageCase kMixed{"7,200 mixed objects", false, bench::kMixedClick, bench::kMixedClick,
                      QPoint(5, 590),        16,    PageCase::Kept,     300};
const PageCase kMixedHalf{"3,600 mixed objects", false, bench::kMixedClick, bench::kMixedClick,
                          QPoint(5, 590),        16,    PageCase::Kept,     150};
const PageCase kPlain{"plain page",   false, bench::kMixedClick, bench::kMixedClick,
                      QPoint(5, 590), 16,    PageCase::Kept,     0};

bench::XDamageWatch& watch() {
    static bench::XDamageWatch instance;
    return instance;
}

// Times the delivery of a button release to one window: the click's own time in the program.
// With a widget named, also notes when the first drawing of that window after the click's event
// ended (the window's update request, which draws it and hands the picture to the X server).
class TimingApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && timedWidget != nullptr && releaseNs != 0 &&
            drawnAfterNs == 0 && (receiver == timedWidget || receiver == timedWindow)) {
            const bool done = QApplication::notify(receiver, event);
            drawnAfterNs = bench::XDamageWatch::now();
            return done;
        }
        if (event->type() != QEvent::MouseButtonRelease || receiver != timedWindow)
            return QApplication::notify(receiver, event);
        const int64_t start = bench::XDamageWatch::now();
        const bool done = QApplication::notify(receiver, event);
        releaseNs = bench::XDamageWatch::now() - start;
        return done;
    }
    QObject* timedWindow = nullptr;
    int64_t releaseNs = 0;
    QObject* timedWidget = nullptr;
    int64_t drawnAfterNs = 0;
};

TimingApplication& application() {
    return *static_cast<TimingApplication*>(QCoreApplication::instance());
}

// Runs events until nothing has been drawn into the window for `quietMs` since `since` (and, with
// `needDamage`, something has been drawn after it); false after the time-out.
bool waitQuiet(uint32_t window, int64_t since, int quietMs, bool needDamage) {
    QTimer tick;
    tick.start(2);
    const int64_t deadline = since + int64_t(kTimeoutMs) * 1000000;
    for (;;) {
        const int64_t now = bench::XDamageWatch::now();
        const int64_t last = watch().lastDamage(window);
        const bool drawn = last >= since;
        if ((drawn || !needDamage) && now - std::max(last, since) >= int64_t(quietMs) * 1000000)
            return true;
        if (now > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// What one click showed: from the click in the input queue to the first and to the last
// rectangle drawn into the window, the time inside the click's event, and how many rectangles.
struct Span {
    double lastMs = 0;
    double firstMs = 0;
    double inClickMs = 0;
    int rectangles = 0;
};

// Clicks a point of a window as a user does: the pointer goes there and rests, then the click
// goes through the input queue. Afterwards the pointer rests where no object is, so no tooltip
// opens. False when nothing was drawn, or the drawing never settled.
bool timedClick(QWidget& window, QPoint point, QPoint rest, Span& span) {
    const auto id = uint32_t(window.winId());
    watch().move(window.mapToGlobal(point));
    if (!waitQuiet(id, bench::XDamageWatch::now(), kRestMs, false)) return false;
    application().timedWindow = window.windowHandle();
    application().releaseNs = 0;
    watch().forget();
    const int64_t clicked = watch().click();
    const bool settled = waitQuiet(id, clicked, kSettleMs, true);
    application().timedWindow = nullptr;
    if (!settled) return false;
    const std::vector<bench::XDamageWatch::Damage> drawn = watch().damagesSince(clicked, id);
    if (drawn.empty()) return false;
    span.firstMs = double(drawn.front().ns - clicked) / 1e6;
    span.lastMs = double(drawn.back().ns - clicked) / 1e6;
    span.inClickMs = double(application().releaseNs) / 1e6;
    span.rectangles = int(drawn.size());
    watch().move(window.mapToGlobal(rest));
    return waitQuiet(id, bench::XDamageWatch::now(), kRestMs, false);
}

QImage windowPixels(QWidget& window) {
    return watch().image(uint32_t(window.winId()), QRect(QPoint(), window.size()));
}

// The reference: a frameless window that puts one full-window image, of one colour or the other,
// each time it is clicked.
class ImageWindow : public QWidget {
  public:
    explicit ImageWindow(const QRect& geometry)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(geometry);
        for (int i = 0; i < 2; ++i) {
            m_images[i] = QImage(geometry.size(), QImage::Format_RGB32);
            m_images[i].fill(kReferenceRgb[i]);
        }
    }

  protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        m_shown = 1 - m_shown;
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_images[m_shown]);
    }

  private:
    QImage m_images[2];
    int m_shown = 0;
};

// Runs events for `ms`.
void runEventsFor(int ms) {
    QTimer tick;
    tick.start(2);
    const int64_t end = bench::XDamageWatch::now() + int64_t(ms) * 1000000;
    while (bench::XDamageWatch::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The reference over the same span: shown over the page window, clicked, hidden again. A page
// that keeps drawing is given a while to draw itself again instead of a quiet moment.
bool timeReference(ImageWindow& reference, QWidget& page, const PageCase& pageCase, Span& span,
                   bool pageKeepsDrawing = false) {
    reference.show();
    reference.raise();
    const auto id = uint32_t(reference.winId());
    watch().watch(id);
    if (!waitQuiet(id, bench::XDamageWatch::now(), kRestMs, false)) return false;
    if (!timedClick(reference, pageCase.firstClick, pageCase.backgroundPoint, span)) return false;
    reference.hide();
    if (!pageKeepsDrawing)
        return waitQuiet(uint32_t(page.winId()), bench::XDamageWatch::now(), kRestMs, false);
    runEventsFor(kSettleMs);
    return true;
}

struct CaseResult {
    const PageCase* pageCase;
    std::vector<double> pages;
    std::vector<double> references;
    double inClickMs;
    double firstMs;
    double rectangles;
};
std::vector<CaseResult>& results() {
    static std::vector<CaseResult> all;
    return all;
}

double median(const std::vector<double>& values) {
    return bench::Spread::of(values).median;
}

// The rounds of one case: each change with the reference measured in its round. At the end the
// case's medians become its counters, and its rounds are kept for the summary.
struct Rounds {
    explicit Rounds(const PageCase& pageCase) : result{&pageCase, {}, {}, 0, 0, 0} {}

    void add(const Span& change, const Span& reference) {
        result.pages.push_back(change.lastMs);
        result.references.push_back(reference.lastMs);
        inClick.push_back(change.inClickMs);
        first.push_back(change.firstMs);
        rectangles.push_back(change.rectangles);
    }

    void finish(benchmark::State& state) {
        result.inClickMs = median(inClick);
        result.firstMs = median(first);
        result.rectangles = median(rectangles);
        results().push_back(result);
        const double pageMs = median(result.pages);
        const double referenceMs = median(result.references);
        state.counters["median_ms"] = pageMs;
        state.counters["reference_ms"] = referenceMs;
        state.counters["in_click_ms"] = result.inClickMs;
        state.counters["first_damage_ms"] = result.firstMs;
        state.counters["rectangles"] = result.rectangles;
        state.counters["x_reference"] = pageMs / referenceMs;
        state.counters["x_budget"] = pageMs / result.pageCase->budgetMs;
    }

    CaseResult result;
    std::vector<double> inClick, first, rectangles;
};

// Which pixels of a page stay the same while it stands.
struct StillPage {
    std::vector<bool> still;
    QSize size;

    // How many pixels of the still part differ between two looks of the page; -1 when a look
    // has another size.
    int64_t differences(const QImage& one, const QImage& other) const {
        if (one.size() != size || other.size() != size) return -1;
        int64_t found = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                found += still[size_t(y * size.width() + x)] && a[x] != b[x] ? 1 : 0;
        }
        return found;
    }
};

// Watches the page for 3 s, longer than any of its objects' own periods (a text caret blinks
// every half second, a slide show changes every 2.5 s): the pixels that differ in any look
// are not still. False when too little of the page stands still to tell a page drawn whole
// from one still being drawn.
bool standingPage(QWidget& window, StillPage& page) {
    runEventsFor(1000);
    const QImage first = windowPixels(window);
    if (first.isNull()) return false;
    page.size = first.size();
    page.still.assign(size_t(first.width() * first.height()), true);
    for (int look = 0; look < 24; ++look) {
        runEventsFor(125);
        const QImage now = windowPixels(window);
        if (now.size() != first.size()) return false;
        for (int y = 0; y < now.height(); ++y) {
            const auto* was = reinterpret_cast<const QRgb*>(first.constScanLine(y));
            const auto* later = reinterpret_cast<const QRgb*>(now.constScanLine(y));
            for (int x = 0; x < now.width(); ++x)
                if (was[x] != later[x]) page.still[size_t(y * now.width() + x)] = false;
        }
    }
    return std::count(page.still.begin(), page.still.end(), true) * 2 > int64_t(page.still.size());
}

// Every request the program has sent to the X server so far has been carried out.
void syncProgramDisplay() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Clicks a point of a page that keeps drawing, as timedClick does. The new page is built inside
// the click's event, behind the old page's picture, and the window's first drawing after that
// event shows it whole: the change ends with the last rectangle of that drawing (or, when the
// window asks for none within kSettleMs, with the last rectangle drawn by the end of the event).
// Drawing after that is the page's own life (scrolling texts, animations), which never ends.
// With `still` given, the change is checked for having ended whole: nothing of the page's
// still part may be drawn during the next half second. False when the page never showed, or
// showed only in part at the end found.
bool timedLiveClick(QWidget& window, QPoint point, QPoint rest, const StillPage* still,
                    Span& span) {
    const auto id = uint32_t(window.winId());
    watch().move(window.mapToGlobal(point));
    runEventsFor(kRestMs);
    application().timedWindow = window.windowHandle();
    application().timedWidget = &window;
    application().releaseNs = 0;
    application().drawnAfterNs = 0;
    watch().forget();
    const int64_t clicked = watch().click();
    const int64_t deadline = clicked + int64_t(kTimeoutMs) * 1000000;
    QTimer tick;
    tick.start(2);
    int64_t returned = 0;
    while (bench::XDamageWatch::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (application().releaseNs == 0) continue;
        if (returned == 0) returned = bench::XDamageWatch::now();
        if (application().drawnAfterNs != 0 ||
            bench::XDamageWatch::now() - returned > int64_t(kSettleMs) * 1000000)
            break;
    }
    application().timedWindow = nullptr;
    application().timedWidget = nullptr;
    if (application().releaseNs == 0) return false;
    // The rectangles of that drawing have all been reported once the server has carried out
    // the program's requests and answered the watch after reporting them; the watch's reader
    // stamps each as it arrives, so it is given a moment to stamp the last.
    syncProgramDisplay();
    watch().roundTrip();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int64_t drawnBy = bench::XDamageWatch::now();
    const QImage atEnd = windowPixels(window);
    std::vector<bench::XDamageWatch::Damage> drawn = watch().damagesSince(clicked, id);
    drawn.erase(std::remove_if(drawn.begin(), drawn.end(),
                               [&](const auto& damage) { return damage.ns > drawnBy; }),
                drawn.end());
    if (drawn.empty()) return false;
    if (still != nullptr) {
        runEventsFor(500);
        if (still->differences(atEnd, windowPixels(window)) != 0) return false;
    }
    span.firstMs = double(drawn.front().ns - clicked) / 1e6;
    span.lastMs = double(drawn.back().ns - clicked) / 1e6;
    span.inClickMs = double(application().releaseNs) / 1e6;
    span.rectangles = int(drawn.size());
    watch().move(window.mapToGlobal(rest));
    runEventsFor(kRestMs);
    return true;
}

// The cases whose pages keep drawing, and the plain page they are compared with, ending with
// the first whole picture of the new page.
void BM_ClickToWholeLivePage(benchmark::State& state, const PageCase& pageCase) {
    bench::PageBenchProject project({{kFirstBack, kJumpToSecond, false, pageCase.mixedPerKind},
                                     {kSecondBack, kJumpToFirst, false, pageCase.mixedPerKind}},
                                    {{QStringLiteral("pageslist.pge"), kPageNames}});
    MainWindow window;
    window.Load();
    const auto id = uint32_t(window.winId());
    watch().watch(id);
    watch().move(window.mapToGlobal(pageCase.backgroundPoint));
    // Which part of each page stands still, after a long wait; the last change of the warm-up
    // shows that a change ends with the page whole.
    StillPage pages[2];
    Span warm;
    const char* failed =
        !standingPage(window, pages[0]) ? "the first page never stood still"
        : !timedLiveClick(window, pageCase.firstClick, pageCase.backgroundPoint, nullptr, warm)
            ? "the second page never showed"
        : !standingPage(window, pages[1]) ? "the second page never stood still"
        : !timedLiveClick(window, pageCase.secondClick, pageCase.backgroundPoint, &pages[0], warm)
            ? "the first page was not whole when its change ended"
            : nullptr;
    if (failed != nullptr) {
        state.SkipWithError(failed);
        return;
    }
    ImageWindow reference(window.geometry());
    bool onFirst = true;
    Rounds rounds(pageCase);
    for (auto _ : state) {
        Span span;
        if (!timedLiveClick(window, onFirst ? pageCase.firstClick : pageCase.secondClick,
                            pageCase.backgroundPoint, &pages[onFirst ? 1 : 0], span)) {
            state.SkipWithError("the new page was not whole when its change ended");
            return;
        }
        onFirst = !onFirst;
        state.SetIterationTime(span.lastMs / 1e3);
        state.PauseTiming();
        Span floor;
        if (!timeReference(reference, window, pageCase, floor, true)) {
            state.SkipWithError("the reference image never settled on the display");
            return;
        }
        rounds.add(span, floor);
        state.ResumeTiming();
    }
    rounds.finish(state);
}

// A title-bar skin: style 0 from black to black, red frame colour.
const QByteArray kTitleBarSkin = "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,False,"
                                 "True,False,False,255\r\n";

void BM_ClickToPaintedPage(benchmark::State& state, const PageCase& pageCase) {
    std::vector<bench::ProjectFile> members = bench::benchPageMembers(
        {{kFirstBack, kJumpToSecond, pageCase.alphaPictures, pageCase.mixedPerKind},
         {kSecondBack, kJumpToFirst, pageCase.alphaPictures, pageCase.mixedPerKind}});
    if (pageCase.titleBar) members.emplace_back(QStringLiteral("TbRsG.tib"), kTitleBarSkin);
    bench::PageBenchProject project(members, {{QStringLiteral("pageslist.pge"), kPageNames}});
    MainWindow window;
    window.pagePictures.setEnabled(pageCase.pictures != PageCase::InSteps);
    window.Load();
    const auto id = uint32_t(window.winId());
    watch().watch(id);
    watch().move(window.mapToGlobal(pageCase.backgroundPoint));
    // Each page as it stands after a long wait: what every change must end with.
    QImage whole[2];
    Span warm;
    if (!waitQuiet(id, bench::XDamageWatch::now(), 500, false) ||
        (whole[0] = windowPixels(window)).isNull() ||
        !timedClick(window, pageCase.firstClick, pageCase.backgroundPoint, warm) ||
        !waitQuiet(id, bench::XDamageWatch::now(), 500, false) ||
        (whole[1] = windowPixels(window)).isNull() ||
        !timedClick(window, pageCase.secondClick, pageCase.backgroundPoint, warm) ||
        !waitQuiet(id, bench::XDamageWatch::now(), 500, false) ||
        windowPixels(window) != whole[0]) {
        state.SkipWithError("the pages never settled on the display");
        return;
    }
    ImageWindow reference(window.geometry());
    bool onFirst = true;
    Rounds rounds(pageCase);
    for (auto _ : state) {
        if (pageCase.pictures == PageCase::FirstVisit) window.pagePictures.cache().clear();
        Span span;
        if (!timedClick(window, onFirst ? pageCase.firstClick : pageCase.secondClick,
                        pageCase.backgroundPoint, span)) {
            state.SkipWithError("the new page never settled on the display");
            return;
        }
        onFirst = !onFirst;
        state.SetIterationTime(span.lastMs / 1e3);
        state.PauseTiming();
        if (windowPixels(window) != whole[onFirst ? 0 : 1]) {
            state.SkipWithError("the page on the display differs from the page shown whole");
            return;
        }
        Span floor;
        if (!timeReference(reference, window, pageCase, floor)) {
            state.SkipWithError("the reference image never settled on the display");
            return;
        }
        rounds.add(span, floor);
        state.ResumeTiming();
    }
    rounds.finish(state);
}
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, objects250, kObjects)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, objects250_title_bar, kObjectsTitleBar)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_ClickToWholeLivePage, plain, kPlain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ClickToWholeLivePage, mixed3600, kMixedHalf)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(BM_ClickToWholeLivePage, mixed7200, kMixed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, alpha50, kAlpha)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, alpha50_first_visit, kAlphaFirstVisit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(BM_ClickToPaintedPage, alpha50_in_steps, kAlphaInSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);

void printResults() {
    // Each run of a case (several with --benchmark_repetitions): its rounds' spread.
    for (const CaseResult& result : results()) {
        const double pageMs = median(result.pages);
        const double referenceMs = median(result.references);
        std::printf("\n%s, click in the input queue to the last rectangle (%zu rounds):\n",
                    result.pageCase->name, result.pages.size());
        bench::Spread::print("  page change, ms", result.pages, 44);
        bench::Spread::print("  reference (full-window image), ms", result.references, 44);
        std::printf("  %.2f x the reference; %.2f x the budget of %.0f ms (%s); inside the "
                    "click %.2f ms, first rectangle %.2f ms, %.0f rectangles\n",
                    pageMs / referenceMs, pageMs / result.pageCase->budgetMs,
                    result.pageCase->budgetMs,
                    pageMs <= result.pageCase->budgetMs ? "met" : "missed", result.inClickMs,
                    result.firstMs, result.rectangles);
    }
    const auto caseMedian = [](const PageCase& pageCase) {
        std::vector<double> ms;
        for (const CaseResult& result : results())
            if (result.pageCase == &pageCase) ms.push_back(median(result.pages));
        return median(ms);
    };
    for (const PageCase* mixed : {&kMixedHalf, &kMixed}) {
        if (caseMedian(kPlain) > 0 && caseMedian(*mixed) > 0)
            std::printf("%s: %.1f x a plain page\n", mixed->name,
                        caseMedian(*mixed) / caseMedian(kPlain));
    }
    // The band is a window beside the page's: the page changes as fast with it as without it.
    if (caseMedian(kObjects) > 0 && caseMedian(kObjectsTitleBar) > 0)
        std::printf("%s: %.2f x without it\n", kObjectsTitleBar.name,
                    caseMedian(kObjectsTitleBar) / caseMedian(kObjects));
    // Twice the objects should cost about twice the time: more is a cost that grows faster.
    if (caseMedian(kMixedHalf) > 0 && caseMedian(kMixed) > 0)
        std::printf("%s: %.2f x %s\n", kMixed.name, caseMedian(kMixed) / caseMedian(kMixedHalf),
                    kMixedHalf.name);
    // With --benchmark_repetitions, each case's runs: the spread of their medians' ratio to the
    // budget.
    std::vector<const PageCase*> cases;
    for (const CaseResult& result : results())
        if (std::find(cases.begin(), cases.end(), result.pageCase) == cases.end())
            cases.push_back(result.pageCase);
    for (const PageCase* pageCase : cases) {
        std::vector<double> budgets;
        for (const CaseResult& result : results())
            if (result.pageCase == pageCase)
                budgets.push_back(median(result.pages) / pageCase->budgetMs);
        if (budgets.size() < 2) continue;
        const std::string what = std::string(pageCase->name) + ", x the budget (" +
                                 std::to_string(budgets.size()) + " runs):";
        bench::Spread::print(what.c_str(), budgets, 66);
    }
}

} // namespace

int main(int argc, char** argv) {
    bench::XvfbDisplay display;
    if (!display.startForQt()) return 1;
    {
        TimingApplication app(argc, argv);
        if (!watch().open()) {
            std::fprintf(stderr, "The X server lacks the DAMAGE or XTest extension\n");
            return 1;
        }
        std::printf("load average at the start: %s\n", bench::loadAverage().c_str());
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        printResults();
        std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
        watch().close();
    }
    return 0;
}
