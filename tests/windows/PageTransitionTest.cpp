#include "controls/media/TransitionEngine.h"
#include "windows/PageTransitionCanvas.h"
#include "windows/WindowCapture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace korvane {
namespace {

// A window whose client area shows a red page with a blue object.
class PageTransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(120, 80);
        window.setAutoFillBackground(true);
        setPage(Qt::red);
        object = new QLabel(&window);
        object->setAutoFillBackground(true);
        QPalette blue;
        blue.setColor(QPalette::Window, Qt::blue);
        object->setPalette(blue);
        object->setGeometry(10, 20, 30, 15);
        window.show();
    }
    void setPage(QColor colour) {
        QPalette p = window.palette();
        p.setColor(QPalette::Window, colour);
        window.setPalette(p);
    }
    QWidget window;
    QLabel* object = nullptr;
};

TEST_F(PageTransitionTest, CaptureEqualsTheClientAreaWithItsObjects) {
    const QImage page = WindowCapture::captureFormClient(&window);
    ASSERT_EQ(page.size(), QSize(120, 80));
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(15, 25), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(119, 79), QColor(Qt::red));
    const QImage part = WindowCapture::captureWindowArea(&window, 10, 20, 5, 5);
    EXPECT_EQ(part.size(), QSize(5, 5));
    EXPECT_EQ(part.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(WindowCapture::captureFormClient(nullptr).isNull());
}

// What the screen shows stands for the old page: the same pixels as the page drawn anew, also
// when an object changed since the last frame, when the cover of an earlier change is still up,
// and for a window that is not on the screen.
TEST_F(PageTransitionTest, TheShownPageIsThePageDrawnAnew) {
    QCoreApplication::processEvents();
    const auto sameAsDrawn = [&](const char* state) {
        const QImage shown = WindowCapture::captureShownClient(&window);
        const QImage drawn = WindowCapture::captureFormClient(&window);
        ASSERT_EQ(shown.format(), QImage::Format_ARGB32_Premultiplied) << state;
        EXPECT_EQ(shown, drawn) << state;
    };
    sameAsDrawn("as shown");
    EXPECT_EQ(WindowCapture::captureShownClient(&window).pixelColor(15, 25), QColor(Qt::blue));

    // Changed, not yet drawn.
    object->move(70, 40);
    setPage(Qt::yellow);
    sameAsDrawn("changed");
    EXPECT_EQ(WindowCapture::captureShownClient(&window).pixelColor(75, 45), QColor(Qt::blue));

    // The cover of a change shows the old page. A change that comes while it stands (after a
    // page passed over) keeps it: the page under it never showed. Once the page under it shows,
    // the next change photographs that page.
    PageTransitionCanvas canvas(&window);
    canvas.keepOldPage();
    setPage(Qt::green);
    QCoreApplication::processEvents();
    canvas.keepOldPage();
    EXPECT_EQ(canvas.oldPage().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(canvas.shown().pixelColor(0, 0), QColor(Qt::yellow));
    canvas.uncover();
    canvas.keepOldPage();
    EXPECT_EQ(canvas.oldPage().pixelColor(0, 0), QColor(Qt::green));
    canvas.uncover();
    EXPECT_EQ(canvas.oldPage(), WindowCapture::captureFormClient(&window));

    // The copy is the window's own: the next frame does not change it.
    const QImage kept = WindowCapture::captureShownClient(&window);
    setPage(Qt::red);
    QCoreApplication::processEvents();
    EXPECT_EQ(kept.pixelColor(0, 0), QColor(Qt::green));

    window.hide();
    sameAsDrawn("hidden");
    EXPECT_TRUE(WindowCapture::captureShownClient(nullptr).isNull());
}

// Each page change photographs the old page anew; a photograph still held elsewhere (a script's
// picture, a transition) keeps its pixels while later ones are taken, held or not.
TEST_F(PageTransitionTest, EveryOldPageKeepsItsPixelsWhileLaterOnesAreTaken) {
    PageTransitionCanvas canvas(&window);
    const QColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray};
    std::vector<QImage> held;
    for (size_t i = 0; i < std::size(colours); ++i) {
        setPage(colours[i]);
        QCoreApplication::processEvents();
        canvas.keepOldPage();
        ASSERT_EQ(canvas.oldPage().pixelColor(0, 0), colours[i]) << i;
        // Every other photograph is held on to.
        if (i % 2 == 0) held.push_back(canvas.oldPage());
        // The new page shows.
        canvas.uncover();
    }
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].pixelColor(0, 0), colours[2 * i]) << i;
        EXPECT_EQ(held[i].pixelColor(15, 25), QColor(Qt::blue)) << i;
    }
}

TEST_F(PageTransitionTest, CodesAreExactAndUnknownOnesPlayNothing) {
    for (const char* code : {"wl", "wr", "wu", "wd", "wh", "wv", "sp", "su", "rlh", "rlv"}) {
        EXPECT_TRUE(WindowCapture::isPageTransition(code)) << code;
    }
    for (const char* code : {"WL", "", "w", "rl"}) {
        EXPECT_FALSE(WindowCapture::isPageTransition(code)) << code;
    }
}

TEST_F(PageTransitionTest, CanvasCoversThePageWithTheOldPageAndEndsOnTheNewOne) {
    TransitionEngine engine;
    PageTransitionCanvas canvas(&window);
    canvas.keepOldPage();
    // The new page: green, and the object gone.
    object->hide();
    setPage(Qt::green);
    EXPECT_TRUE(canvas.play("wd", engine));
    EXPECT_FALSE(canvas.isVisible());
    EXPECT_EQ(canvas.oldPage().pixelColor(15, 25), QColor(Qt::blue));
    EXPECT_EQ(canvas.newPage().pixelColor(15, 25), QColor(Qt::green));
    EXPECT_EQ(canvas.shown(), canvas.newPage());
    EXPECT_TRUE(engine.isIdle());

    EXPECT_FALSE(canvas.play("WD", engine));
    EXPECT_FALSE(canvas.isVisible());

    // A page without a transition is not photographed again.
    PageTransitionCanvas plain(&window);
    plain.keepOldPage();
    for (const char* code : {"", "WD"})
        EXPECT_FALSE(plain.play(code, engine)) << code;
    EXPECT_TRUE(plain.newPage().isNull());
    EXPECT_FALSE(plain.isVisible());
}

// The widgets of a window that were drawn, with the area of each.
class PaintedAreas : public QObject {
  public:
    explicit PaintedAreas(QWidget& window) : m_window(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintedAreas() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::map<const QObject*, QRegion> painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window)
            painted[watched] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

  private:
    const QWidget& m_window;
};

// While the old page covers the window, a page is built under it as the records build one:
// objects made hidden, placed, raised and shown, the old ones hidden, the background changed.
// Nothing of that is drawn; when the window system asks for the window, the old page is drawn
// over everything; once the cover goes, the new page is drawn whole.
TEST_F(PageTransitionTest, NothingIsDrawnUnderTheCoverButTheOldPageWhenAskedFor) {
    PageTransitionCanvas canvas(&window);
    QCoreApplication::processEvents();
    const PaintedAreas areas(window);
    canvas.keepOldPage();
    ASSERT_TRUE(canvas.covering());
    // The screen shows the old page already: the cover goes up without being drawn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(areas.painted.empty());

    object->hide();
    setPage(Qt::green);
    std::vector<QLabel*> made;
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(&window);
        label->setGeometry(10 + 25 * i, 50, 20, 10);
        label->raise();
        label->show();
        label->repaint();
        made.push_back(label);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(areas.painted.empty()) << areas.painted.size() << " widgets drawn";

    QExposeEvent expose(QRegion(0, 0, 120, 80));
    QCoreApplication::sendEvent(window.windowHandle(), &expose);
    ASSERT_TRUE(areas.painted.count(&canvas));
    EXPECT_EQ(areas.painted.at(&canvas), QRegion(0, 0, 120, 80));
    for (const QLabel* label : made)
        EXPECT_FALSE(areas.painted.count(label)) << "an object under the cover was drawn";
    const QImage exposed = WindowCapture::lastFrame(window);
    EXPECT_EQ(exposed.pixelColor(15, 25), QColor(Qt::blue));
    EXPECT_EQ(exposed.pixelColor(65, 55), QColor(Qt::red));

    canvas.uncover();
    QCoreApplication::processEvents();
    const QImage shown = WindowCapture::lastFrame(window);
    EXPECT_EQ(shown.pixelColor(15, 25), QColor(Qt::green));
    EXPECT_EQ(WindowCapture::captureShownClient(&window),
              WindowCapture::captureFormClient(&window));
}

// A window that grows under the cover (a page passed over of another size) shows the old page
// over its whole client area: beyond the picture, the old page's edge drawn out, and nothing of
// the page under it, its back colour or its objects, until the cover goes.
TEST_F(PageTransitionTest, AWindowGrownUnderTheCoverShowsTheOldPageEdgeBeyondIt) {
    // The old page's right edge is yellow at its top, red below.
    auto* edge = new QLabel(&window);
    edge->setAutoFillBackground(true);
    QPalette yellow;
    yellow.setColor(QPalette::Window, Qt::yellow);
    edge->setPalette(yellow);
    edge->setGeometry(100, 0, 20, 30);
    edge->show();
    PageTransitionCanvas canvas(&window);
    QCoreApplication::processEvents();
    canvas.keepOldPage();
    ASSERT_TRUE(canvas.covering());

    setPage(Qt::green);
    window.resize(200, 150);
    auto* made = new QLabel(&window);
    made->setAutoFillBackground(true);
    made->setGeometry(130, 90, 40, 40);
    made->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(200, 150));
    const PaintedAreas areas(window);
    QExposeEvent expose(QRegion(0, 0, 200, 150));
    QCoreApplication::sendEvent(window.windowHandle(), &expose);
    EXPECT_FALSE(areas.painted.count(made)) << "an object under the cover was drawn";
    const QImage exposed = WindowCapture::lastFrame(window);
    ASSERT_EQ(exposed.size(), QSize(200, 150));
    const struct {
        QPoint at;
        QColor colour;
    } points[] = {{{15, 25}, Qt::blue},  {{160, 10}, Qt::yellow}, {{160, 60}, Qt::red},
                  {{15, 120}, Qt::red},  {{110, 120}, Qt::red},   {{150, 110}, Qt::red},
                  {{199, 149}, Qt::red}, {{119, 79}, Qt::red},    {{120, 0}, Qt::yellow}};
    for (const auto& point : points)
        EXPECT_EQ(exposed.pixelColor(point.at), point.colour)
            << point.at.x() << "," << point.at.y();

    canvas.uncover();
    QCoreApplication::processEvents();
    EXPECT_EQ(WindowCapture::lastFrame(window).pixelColor(60, 120), QColor(Qt::green));
}

// The objects of a page built under the cover lie in the order they were made, as on a page
// built without it, whenever each was shown: pictures drawn over what lies below them are shown
// together at the end of a build, and must not come above the objects made after them.
TEST_F(PageTransitionTest, ObjectsBuiltUnderTheCoverKeepTheOrderTheyWereMadeIn) {
    PageTransitionCanvas canvas(&window);
    canvas.keepOldPage();
    ASSERT_TRUE(canvas.covering());
    std::vector<QLabel*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(new QLabel(&window));
    made[0]->show();
    made[2]->show();
    QCoreApplication::processEvents();
    made[1]->show();
    QCoreApplication::processEvents();
    canvas.uncover();
    const QObjectList& children = window.children();
    EXPECT_LT(children.indexOf(made[0]), children.indexOf(made[1]));
    EXPECT_LT(children.indexOf(made[1]), children.indexOf(made[2]));
}

TEST_F(PageTransitionTest, EveryPresetEndsOnTheNewPage) {
    QImage oldPage(60, 40, QImage::Format_ARGB32_Premultiplied);
    oldPage.fill(Qt::red);
    QImage newPage(60, 40, QImage::Format_ARGB32_Premultiplied);
    newPage.fill(Qt::green);
    TransitionEngine engine;
    for (const char* code : {"wl", "wr", "wu", "wd", "wh", "wv", "sp", "su", "rlh", "rlv"}) {
        QImage canvas = oldPage;
        int refreshes = 0;
        ASSERT_TRUE(WindowCapture::playPageTransition(
            code, canvas, oldPage, newPage, [&] { ++refreshes; }, engine));
        EXPECT_EQ(canvas, newPage) << code;
        EXPECT_GT(refreshes, 1) << code;
    }
}

} // namespace
} // namespace korvane
