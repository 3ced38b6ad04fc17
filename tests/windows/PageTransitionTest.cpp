#include "controls/media/TransitionEngine.h"
#include "windows/PageTransitionCanvas.h"
#include "windows/WindowCapture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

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

    // The cover of a change shows the old page; the next change photographs the page under it.
    PageTransitionCanvas canvas(&window);
    canvas.keepOldPage();
    setPage(Qt::green);
    QCoreApplication::processEvents();
    canvas.keepOldPage();
    EXPECT_EQ(canvas.oldPage().pixelColor(0, 0), QColor(Qt::green));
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

// The area of every paint of a widget.
class PaintedArea : public QObject {
  public:
    explicit PaintedArea(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(PageTransitionTest, ObjectsMadeOrRaisedUnderTheCoverRedrawOnlyTheirPlaces) {
    PageTransitionCanvas canvas(&window);
    canvas.keepOldPage();
    ASSERT_TRUE(canvas.covering());
    QCoreApplication::processEvents();
    const PaintedArea area(canvas);
    // A new object of the page being built, and an old one raised: both stay under the cover,
    // and only their places are drawn again, if anything.
    auto* made = new QLabel;
    made->setGeometry(60, 40, 20, 10);
    made->setParent(&window);
    made->show();
    object->raise();
    QCoreApplication::processEvents();
    const QRegion places = QRegion(made->geometry()) + QRegion(object->geometry());
    EXPECT_TRUE(area.painted.subtracted(places).isEmpty()) << "the whole cover was drawn again";
    // The cover stays on top; the objects keep their order under it.
    const QObjectList& children = window.children();
    EXPECT_LT(children.indexOf(made), children.indexOf(object));
    EXPECT_EQ(children.back(), &canvas);
    // What the cover draws is the old page.
    const QImage shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixelColor(65, 45), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(15, 25), QColor(Qt::blue));
}

TEST_F(PageTransitionTest, HiddenObjectsMadeUnderTheCoverDrawNothingUntilShown) {
    PageTransitionCanvas canvas(&window);
    canvas.keepOldPage();
    QCoreApplication::processEvents();
    const PaintedArea area(canvas);
    // Objects of the page being built, made hidden, placed and raised as the records do: the
    // cover is not drawn again for any of them.
    std::vector<QLabel*> made;
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(&window);
        label->setGeometry(10 + 25 * i, 50, 20, 10);
        label->raise();
        made.push_back(label);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(area.painted.isEmpty());
    // One shown and drawn at once goes under the cover before it is drawn.
    made[2]->show();
    made[2]->repaint();
    const QObjectList& children = window.children();
    EXPECT_LT(children.indexOf(made[2]), children.indexOf(&canvas));
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.painted.subtracted(QRegion(made[2]->geometry())).isEmpty());
    EXPECT_EQ(canvas.grab().toImage().pixelColor(65, 55), QColor(Qt::red));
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
