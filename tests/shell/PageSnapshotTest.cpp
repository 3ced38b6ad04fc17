#include "RecordingMainWindow.h"
#include "ShellProject.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QString formWithBack(const QString& caption, const QString& backColour) {
    return record({"Form", caption, backColour + "**qk**255", "0", "0", "3000", "4500", "", "", "0",
                   "", "0", "0"});
}

} // namespace

// The snapshot that covers the window while a page is built shows the old page as it was, the
// same picture the transition starts from.
TEST(PageSnapshot, CoversTheBuildWithThePictureOfTheOldPage) {
    PageProject project;
    project.page("1", {formWithBack("One", "16777215"), labelRecord(1, "")});
    project.page("2", {formWithBack("Two", "255")});
    project.build();
    RecordingMainWindow window;
    window.Load();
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
