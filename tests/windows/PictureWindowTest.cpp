/*
 * Runs one picture window through a failed first load, two good loads of different sizes, another
 * failed load and a closing click. The steps share the window, so each expectation depends on the
 * state the step before left behind. The window is created on the heap because the click makes it
 * delete itself.
 */
#include "windows/PictureWindow.h"

#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Encodes in memory and lets the temporary folder write the bytes, so the file goes away with the
// folder.
QString writePng(const test::TempFolder& folder, const QString& name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return folder.write(name, bytes);
}

TEST(PictureWindow, TakesEachPictureSizeInPlaceAndKeepsThePictureOnAFailedLoad) {
    test::TempFolder folder;
    auto* window = new PictureWindow;
    // QPointer turns null when the object is destroyed, so it can be tested after the raw pointer
    // has become invalid.
    QPointer<PictureWindow> alive(window);
    EXPECT_FALSE(window->showPicture(folder.file("missing.png")));
    EXPECT_EQ(window->size(), PictureWindow::kEmptySize);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->showPicture(writePng(folder, "a.png", {120, 80})));
    EXPECT_EQ(window->size(), QSize(120, 80));
    const QPoint placed = window->pos();
    EXPECT_TRUE(window->showPicture(writePng(folder, "b.png", {30, 200})));
    EXPECT_EQ(window->size(), QSize(30, 200));
    EXPECT_EQ(window->pos(), placed);
    EXPECT_FALSE(window->showPicture(folder.write("c.png", "not a picture")));
    EXPECT_EQ(window->size(), QSize(30, 200));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    // No event loop runs here, so the deletion the click asked for happens only when the deferred
    // events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

} // namespace
} // namespace korvane
