#include "RecordingMainWindow.h"
#include "ShellProject.h"
#include "windows/WindowCapture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString formWithBack(const QString& caption, const QString& backColour) {
    return record({"Form", caption, backColour + "**qk**255", "0", "0", "3000", "4500", "", "", "0",
                   "", "0", "0"});
}

// A white page with a label, and a red page after it, page 1 shown.
class PageSnapshot : public ::testing::Test {
  protected:
    void SetUp() override {
        project.page("1", {formWithBack("One", "16777215"), labelRecord(1, "")});
        project.page("2", {formWithBack("Two", "255")});
        project.build();
        window.Load();
    }
    PageProject project;
    RecordingMainWindow window;
};

} // namespace

// The snapshot that covers the window while a page is built shows the old page as it was, the
// same picture the transition starts from.
TEST_F(PageSnapshot, CoversTheBuildWithThePictureOfTheOldPage) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    const QImage pageOne = window.grab().toImage();

    window.pageNumber.setText("2");
    const QImage snapshot = window.buildSnapshot().picture().image();
    EXPECT_EQ(snapshot.convertToFormat(QImage::Format_RGB32),
              pageOne.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(snapshot.pixel(2, 2) | 0xFF000000u, qRgb(255, 255, 255)) << "page one is white";
    EXPECT_FALSE(window.buildSnapshot().isVisible()) << "the new page shows in its place";
    EXPECT_TRUE(window.oldPageCapture.isNull()) << "the photograph is not kept past the build";
}

// A page change puts the new page on the screen before the old page's objects are destroyed:
// they wait for the event loop, as a deferred delete does, after the new page's frame.
TEST_F(PageSnapshot, TheNewPageIsOnTheScreenBeforeTheOldObjectsGo) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle() != nullptr && window.windowHandle()->isExposed());
    ASSERT_EQ(WindowCapture::lastFrame(window).pixel(2, 2) | 0xFF000000u, qRgb(255, 255, 255));
    const QPointer<Label> oldLabel = window.labels(1);
    ASSERT_FALSE(oldLabel.isNull());

    window.pageNumber.setText("2");
    EXPECT_EQ(WindowCapture::lastFrame(window).pixel(2, 2) | 0xFF000000u, qRgb(255, 0, 0))
        << "the new page is on the screen";
    EXPECT_FALSE(oldLabel.isNull()) << "the old label waits";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldLabel.isNull());
}
