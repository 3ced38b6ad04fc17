/*
 * Drives the picture viewer through its public calls and through key events, then reads back its
 * frame, its stretched flag and its place on the screen. Frame values are in twips, 15 to a pixel,
 * while widget geometry is in pixels, so the tests convert where the two meet. Zooming and panning
 * both change the one frame rectangle, and a test checks the sum of the steps made before it.
 */
#include "windows/PictureViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

struct ZoomCase {
    const char* name;
    QSizeF start;
    bool in;
    QSizeF expected;
};

class PictureViewerZoom : public ::testing::TestWithParam<ZoomCase> {};

// Stretched must be true after every case, including those where the size does not change. The
// step is a fixed amount, not a percentage: 2000 by 1000 grows by 200 and 100, and the same
// amounts bring 2200 by 1100 back, where a tenth of 2200 would have left 1980.
TEST_P(PictureViewerZoom, Steps) {
    const ZoomCase& c = GetParam();
    PictureViewer viewer;
    viewer.setFrame(QRectF(QPointF(0, 0), c.start));
    c.in ? viewer.zoomIn() : viewer.zoomOut();
    EXPECT_EQ(viewer.frame().size(), c.expected);
    EXPECT_TRUE(viewer.stretched());
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureViewerZoom,
                         ::testing::Values(ZoomCase{"WideIn", {2000, 1000}, true, {2200, 1100}},
                                           ZoomCase{"WideOut", {2200, 1100}, false, {2000, 1000}},
                                           ZoomCase{"TallIn", {1000, 2000}, true, {1100, 2200}},
                                           ZoomCase{
                                               "SquareStays", {1500, 1500}, true, {1500, 1500}},
                                           // Both sides would go negative: each keeps its value.
                                           ZoomCase{"TooSmallOut", {300, 50}, false, {300, 50}},
                                           ZoomCase{"ZeroSide", {0, 400}, true, {100, 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

// sendEvent delivers before it returns and does not take ownership, so the event can live on the
// stack and the frame can be read straight afterwards.
void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(PictureViewer, ArrowsPanFiftyTwipsAndOnlyTheKeypadZooms) {
    PictureViewer viewer;
    viewer.setFrame(QRectF(1000, 1000, 2000, 1000));
    press(viewer, Qt::Key_Left);
    press(viewer, Qt::Key_Left);
    press(viewer, Qt::Key_Down);
    // Two steps left and one down: 1000 - 2 * 50 = 900 and 1000 + 50 = 1050.
    EXPECT_EQ(viewer.frame().topLeft(), QPointF(900, 1050));
    press(viewer, Qt::Key_Plus);
    EXPECT_EQ(viewer.frame().size(), QSizeF(2000, 1000));
    press(viewer, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(viewer.frame().size(), QSizeF(2200, 1100));
}

TEST(PictureViewer, ActualSizeRestoresTheNaturalSizeCentred) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = QDir::temp().filePath("korvane-viewer-test.png");
    ASSERT_TRUE(image.save(path));
    PictureViewer viewer;
    viewer.showPicture(path);
    QFile::remove(path);
    // 40 by 20 pixels at 15 twips each give 600 by 300.
    EXPECT_EQ(viewer.frame().size(), QSizeF(600, 300));
    viewer.zoomIn();
    viewer.zoomIn();
    viewer.actualSize();
    EXPECT_FALSE(viewer.stretched());
    EXPECT_EQ(viewer.frame().size(), QSizeF(600, 300));
    const double outerWidth = viewer.frameGeometry().width() * 15.0;
    // The 300 is half the natural width of 600, taken from half the outer width of the window,
    // borders included.
    EXPECT_EQ(viewer.frame().left(), std::floor(outerWidth / 2) - 300);
}

TEST(PictureViewer, OpensInTheMiddleOfTheScreenAndStaysWhereTheUserPutsIt) {
    PictureViewer viewer;
    // A picture that cannot be loaded still opens the window, so placement is tested without an
    // image file.
    viewer.showPicture(QStringLiteral("missing.png"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPoint offCentre = viewer.geometry().center() - screen->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 16) << "up to the frame the window system adds";
    viewer.move(10, 20);
    viewer.showPicture(QStringLiteral("missing.png"));
    EXPECT_EQ(viewer.pos(), QPoint(10, 20)) << "a window already open is not moved";
}

} // namespace
} // namespace korvane
