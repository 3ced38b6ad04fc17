/*
 * Checks that DirectPaint::show puts a widget's new pixels straight into its window's backing
 * store, and that it returns false and leaves the store as it was where a paint event is needed.
 * Page builds the small window most cases share; a test takes a snapshot of the store, changes the
 * swatch's colour, draws, and compares the store with what a paint event would have given. A
 * second group feeds image triples to BackingStoreSharing::judge and checks the record kept for a
 * window. The last cases start themselves again under a window manager and compare the screen
 * itself with the swatch.
 */
#include "toolkit/DirectPaint.h"

#include "support/MediaFixtures.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/BackingStoreSharing.h"

#include <QApplication>
#include <QBackingStore>
#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
using namespace korvane::test;
namespace {

// An opaque widget of one colour with a mark at a fixed place, so that a shifted or clipped
// drawing shows; it counts its paint events.
class Swatch : public QWidget {
  public:
    explicit Swatch(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QColor colour = Qt::yellow;
    int paints = 0;
    // Shared by paintEvent and the direct draw, so both routes yield the same pixels and a
    // difference can only come from where or how they land.
    void paintArea(QPainter& painter) const {
        painter.fillRect(rect(), colour);
        painter.fillRect(QRect(6, 4, 5, 3), Qt::darkBlue);
        painter.drawLine(0, height() - 1, width() - 1, 0);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        paintArea(painter);
    }
};

// A shown window of 160 x 100 with a container at (10, 10) of 100 x 60, and a swatch in it.
struct Page {
    // The window must be declared first, as the two initialisers below use it. It owns both
    // children through Qt's parent link, so the raw pointers last as long as the page.
    QWidget window;
    QWidget* container = new QWidget(&window);
    Swatch* swatch = new Swatch(container);

    Page() {
        window.resize(160, 100);
        container->setGeometry(10, 10, 100, 60);
        swatch->setGeometry(20, 10, 40, 30);
    }
    // Waits for the first paint as well as for exposure: by then the backing store holds the
    // swatch, and that paint cannot be counted later against a direct draw.
    bool show() {
        window.show();
        return test::waitUntil([&] {
            return window.windowHandle() != nullptr && window.windowHandle()->isExposed() &&
                   swatch->paints > 0;
        });
    }
    // The cast holds only where the backing store paints into a QImage, as raster windows do. The
    // fixed format matters because QImage's == is false for images of different formats.
    QImage stored() const {
        return static_cast<QImage*>(window.backingStore()->paintDevice())
            ->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    bool draw(const QRegion& region) {
        return DirectPaint::show(*swatch, region,
                                 [this](QPainter& painter) { swatch->paintArea(painter); });
    }
};

// The swatch as a paint event draws it, in the window's coordinates, over `before` where the
// swatch's region does not reach.
QImage expected(Page& page, const QImage& before, const QRegion& windowRegion) {
    // A copy of the earlier pixels, so that whatever the clip below leaves out must still match
    // them.
    QImage image = before;
    // grab() renders through paintEvent and so raises the swatch's paint count; a test has to
    // check that count before it calls this function.
    const QImage painted = page.swatch->grab().toImage().convertToFormat(image.format());
    QPainter painter(&image);
    painter.setClipRegion(windowRegion);
    painter.drawImage(page.swatch->mapTo(&page.window, QPoint()), painted);
    return image;
}

struct Drawn {
    const char* name;
    std::function<void(Page&)> arrange;
    QRect region; // swatch coordinates
    QRect shows;  // the part that reaches the screen, window coordinates
};

class DirectPaintDraws : public ::testing::TestWithParam<Drawn> {};

// Where it draws, the window holds what a paint event would have drawn, and nothing else
// changed; no paint event ran.
TEST_P(DirectPaintDraws, TheSamePixelsAsAPaintEventWithoutOne) {
    const Drawn& c = GetParam();
    Page page;
    // Runs before the window is shown, so siblings added here appear together with it and need no
    // show() of their own.
    c.arrange(page);
    ASSERT_TRUE(page.show());
    const QImage before = page.stored();
    const int paints = page.swatch->paints;
    // Setting the field schedules no update, so green can reach the store only through the direct
    // draw.
    page.swatch->colour = Qt::green;
    ASSERT_TRUE(page.draw(c.region));
    EXPECT_EQ(page.swatch->paints, paints);
    EXPECT_TRUE(page.stored() == expected(page, before, c.shows));
    // Guards against a draw that changes nothing. One pixel in from the corner lies on the plain
    // background: for PartOfIt it is window point (35, 23), swatch point (5, 3), just outside the
    // mark that starts at (6, 4).
    const QPoint inside = c.shows.topLeft() + QPoint(1, 1);
    EXPECT_NE(page.stored().pixel(inside), before.pixel(inside));
}

// The swatch stands at (10, 10) + (20, 10) = (30, 20) in the window, which is where most expected
// areas start. HalfBeyondItsParent moves it to (90, 50); the container ends at (110, 70), so only
// 20 x 20 of its 40 x 30 can show.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, DirectPaintDraws,
    ::testing::Values(Drawn{"Alone", [](Page&) {}, QRect(0, 0, 40, 30), QRect(30, 20, 40, 30)},
                      Drawn{"PartOfIt", [](Page&) {}, QRect(4, 2, 10, 8), QRect(34, 22, 10, 8)},
                      Drawn{"HalfBeyondItsParent", [](Page& p) { p.swatch->move(80, 40); },
                            QRect(0, 0, 40, 30), QRect(90, 50, 20, 20)},
                      Drawn{"UnderASiblingElsewhere",
                            [](Page& p) {
                                // A later sibling is stacked above the swatch, but this one starts
                                // at y 45 and the swatch ends at 40, so nothing is covered.
                                auto* other = new Swatch(p.container);
                                other->setGeometry(0, 45, 100, 15);
                            },
                            QRect(0, 0, 40, 30), QRect(30, 20, 40, 30)},
                      Drawn{"OverASibling",
                            [](Page& p) {
                                auto* other = new Swatch(p.container);
                                other->setGeometry(0, 0, 100, 60);
                                // Without this the new sibling would lie on top and cover the
                                // whole swatch.
                                other->stackUnder(p.swatch);
                            },
                            QRect(0, 0, 40, 30), QRect(30, 20, 40, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::function<void(Page&)> arrange;
};

class DirectPaintRefuses : public ::testing::TestWithParam<Refused> {};

// Where a paint event is needed it draws nothing and says so.
TEST_P(DirectPaintRefuses, DrawsNothing) {
    Page page;
    ASSERT_TRUE(page.show());
    // The reverse of the drawing cases: the page is shown and painted first, so a refusal comes
    // from the arrangement and not from a window that is not up yet.
    GetParam().arrange(page);
    // Lets repaints caused by the arrangement finish, so they are already in the snapshot that
    // follows.
    QApplication::processEvents();
    const QImage before = page.stored();
    page.swatch->colour = Qt::green;
    EXPECT_FALSE(page.draw(page.swatch->rect()));
    EXPECT_TRUE(page.stored() == before);
}

// A partial obstacle is enough for a refusal. ParentMasked cuts the container at x 50 while the
// swatch spans 20 to 60, and OwnWindow calls winId() because that turns the child into a native
// window.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, DirectPaintRefuses,
    ::testing::Values(
        Refused{"SiblingAbove",
                [](Page& p) {
                    auto* cover = new QWidget(p.container);
                    cover->setGeometry(50, 30, 5, 5);
                    // A child added to a window already shown stays hidden until it is shown
                    // itself, and a hidden cover would obstruct nothing.
                    cover->show();
                }},
        Refused{"SiblingAboveAParent",
                [](Page& p) {
                    auto* cover = new QWidget(&p.window);
                    // Covers the window up to (35, 25), which overlaps the swatch's corner at (30,
                    // 20) by 5 x 5 pixels, although the two widgets have different parents.
                    cover->setGeometry(0, 0, 35, 25);
                    cover->show();
                }},
        Refused{"VisibleChild",
                [](Page& p) {
                    auto* child = new QWidget(p.swatch);
                    child->setGeometry(1, 1, 3, 3);
                    child->show();
                }},
        Refused{"Hidden", [](Page& p) { p.swatch->hide(); }},
        Refused{"ParentHidden", [](Page& p) { p.container->hide(); }},
        Refused{"NotOpaque",
                [](Page& p) { p.swatch->setAttribute(Qt::WA_OpaquePaintEvent, false); }},
        Refused{"Masked", [](Page& p) { p.swatch->setMask(QRegion(0, 0, 10, 10)); }},
        Refused{"ParentMasked", [](Page& p) { p.container->setMask(QRegion(0, 0, 50, 50)); }},
        Refused{"GraphicsEffect",
                [](Page& p) { p.swatch->setGraphicsEffect(new QGraphicsOpacityEffect); }},
        Refused{"UpdatesOff", [](Page& p) { p.container->setUpdatesEnabled(false); }},
        Refused{"OwnWindow", [](Page& p) { p.swatch->winId(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A widget that is a window of its own, or one whose window is not on the screen, is left to
// paint events.
TEST(DirectPaintTest, NeedsAChildOfAShownWindow) {
    Page page;
    const auto paint = [&](QPainter& painter) { page.swatch->paintArea(painter); };
    EXPECT_FALSE(DirectPaint::show(*page.swatch, page.swatch->rect(), paint)) << "not shown";
    Swatch alone(nullptr);
    alone.resize(20, 20);
    alone.show();
    // Once it has painted, the refusal can only be due to its being a window, not to its being off
    // the screen.
    ASSERT_TRUE(test::waitUntil([&] { return alone.paints > 0; }));
    EXPECT_FALSE(DirectPaint::show(alone, alone.rect(), paint)) << "a window";
}

using Sharing = BackingStoreSharing::Sharing;

// Colours are raw premultiplied values: 0x80008000 is full green at half opacity. A corner of 0
// means no odd pixel.
QImage filled(QRgb colour, QRgb corner = 0) {
    QImage image(4, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    if (corner != 0) image.setPixel(0, 0, corner);
    return image;
}

struct Verdict {
    const char* name;
    QImage before;
    QImage after;
    QImage onScreen;
    Sharing sharing;
};

class BackingStoreSharingJudges : public ::testing::TestWithParam<Verdict> {};

// A write sent without a paint's begin tells whether the store shares its pixels with the server
// only where it changed an opaque pixel.
TEST_P(BackingStoreSharingJudges, AWriteByWhatTheScreenShows) {
    const Verdict& v = GetParam();
    EXPECT_EQ(BackingStoreSharing::judge(v.before, v.after, v.onScreen), v.sharing);
}

// Whether an opaque pixel changed is decided before the screen is looked at: a null screen image
// gives Copied after a real change but Unknown when nothing changed. One stale pixel out of twelve
// is enough for Copied.
INSTANTIATE_TEST_SUITE_P(
    Writes, BackingStoreSharingJudges,
    ::testing::Values(
        Verdict{"ScreenShowsTheWrite", filled(0xFF0000FF), filled(0xFF00FF00),
                filled(0xFF00FF00).convertToFormat(QImage::Format_RGB32), Sharing::Shared},
        Verdict{"ScreenShowsTheOldPixels", filled(0xFF0000FF), filled(0xFF00FF00),
                filled(0xFF0000FF).convertToFormat(QImage::Format_RGB32), Sharing::Copied},
        Verdict{"OnePixelOfTheWriteMissing", filled(0xFF0000FF), filled(0xFF00FF00),
                filled(0xFF00FF00, 0xFF0000FF), Sharing::Copied},
        Verdict{"ScreenNotRead", filled(0xFF0000FF), filled(0xFF00FF00), QImage(), Sharing::Copied},
        Verdict{"ScreenOfAnotherSize", filled(0xFF0000FF), filled(0xFF00FF00),
                QImage(2, 2, QImage::Format_RGB32), Sharing::Copied},
        Verdict{"NothingChanged", filled(0xFF0000FF), filled(0xFF0000FF), QImage(),
                Sharing::Unknown},
        Verdict{"OnlyTranslucentPixelsChanged", filled(0x80000080), filled(0x80008000), QImage(),
                Sharing::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackingStoreSharingTest, KeepsOneVerdictPerWindowAndSize) {
    QWindow window;
    BackingStoreSharing& record = BackingStoreSharing::of(window);
    // Compares addresses: a second call must find the same record, or a learned verdict would be
    // lost.
    EXPECT_EQ(&BackingStoreSharing::of(window), &record);
    EXPECT_EQ(record.sharing(QSize(10, 10)), Sharing::Unknown);
    record.learn(QSize(10, 10), Sharing::Shared);
    EXPECT_EQ(record.sharing(QSize(10, 10)), Sharing::Shared);
    EXPECT_EQ(record.sharing(QSize(10, 11)), Sharing::Unknown) << "a resized store is new";
}

// On a real display, with and without shared memory, every direct draw reaches the screen.
TEST(DirectPaintOnDisplay, RunsTheDisplayCases) {
    // These launchers and the display suite below skip on opposite answers, so a run does the work
    // of one group only, and the filter keeps the inner run from launching again.
    if (underWindowManager()) GTEST_SKIP() << "already on the display";
    runUnderWindowManager("DirectPaintWithManager.*");
}

TEST(DirectPaintOnDisplay, RunsTheDisplayCasesWithoutSharedMemory) {
    if (underWindowManager()) GTEST_SKIP() << "already on the display";
    runUnderWindowManager("DirectPaintWithManager.*", DesktopParts{false, false});
}

TEST(DirectPaintWithManager, EveryDrawReachesTheScreen) {
    if (!underWindowManager()) GTEST_SKIP() << "needs a display";
    Page page;
    page.window.show();
    // Drawn once the window manager has framed and shown it, so that no frame comes after.
    ASSERT_TRUE(waitManaged(page.window));
    ASSERT_TRUE(waitUntil([&] { return page.swatch->paints > 0; }, kDisplayWaitMs));
    const QRect area(page.swatch->mapTo(&page.window, QPoint()), page.swatch->size());
    // Each colour differs from the one before, and the first from the initial yellow, so a draw
    // that stayed off the screen leaves a visible mismatch.
    const QColor colours[] = {Qt::green, Qt::red, Qt::cyan, Qt::magenta};
    for (const QColor& colour : colours) {
        page.swatch->colour = colour;
        ASSERT_TRUE(page.draw(page.swatch->rect()));
        // Read with no event loop run after the draw, so the pixels must have been sent by the
        // draw itself.
        const QImage screen =
            page.window.screen()
                ->grabWindow(page.window.winId(), area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = page.swatch->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(screen == drawn) << colour.name().toStdString();
    }
}

} // namespace
} // namespace korvane
