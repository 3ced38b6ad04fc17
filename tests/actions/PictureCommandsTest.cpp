/*
 * Checks loadaap, which finds a picture by name on the current page and shows it, hides it or
 * gives it another image. The constructor writes a green and a red image into a temporary program
 * folder and loads the red one. One pixel of the drawn picture then tells which image is in use.
 */
#include "ActionFixture.h"
#include "support/TestSupport.h"

#include <QImage>

using namespace korvane;
using namespace korvane::test;

namespace {

class PictureCommandsTest : public ActionFixture {
  protected:
    PictureCommandsTest() {
        window.appFolder.setText(folder.path() + u'/');
        QImage green(8, 8, QImage::Format_ARGB32);
        green.fill(Qt::green);
        green.save(folder.file("art.png"));
        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        red.save(folder.file("start.png"));
        window.alphaPictures.load(1);
        picture = window.alphaPictures(1);
        picture->Move(0, 0, 8 * 15, 8 * 15);
        picture->LoadImage_FromFile(folder.file("start.png"));
        picture->setVisibleValue(true);
        // The page number is not set here, so Logo is found because the window starts on page 1.
        directory({"1#aap#1#Logo", "2#aap#1#Other"});
    }
    QColor shown() { return picture->grabPicture().pixelColor(4, 4); }

    TempFolder folder;
    AlphaPicture* picture = nullptr;
};

} // namespace

TEST_F(PictureCommandsTest, LoadaapShowsHidesAndReloadsAPictureByName) {
    run("loadaap***Sepa***Logo***Sepa***Visible = False");
    // The window is never shown, so isVisible would be false either way; isVisibleTo leaves the
    // window's own state out.
    EXPECT_FALSE(picture->isVisibleTo(&window));
    run("loadaap***Sepa***Logo***Sepa***Visible = True");
    EXPECT_TRUE(picture->isVisibleTo(&window));
    run("loadaap***Sepa***Logo***Sepa***art.png");
    EXPECT_EQ(shown(), QColor(Qt::green));
}

TEST_F(PictureCommandsTest, LoadaapLeavesThePictureWhenNothingFits) {
    const char* actions[] = {
        "loadaap***Sepa***Other***Sepa***Visible = False", // another page's object
        "loadaap***Sepa***Logo",                           // no third field
        "loadaap***Sepa***Logo***Sepa***missing.png",
        "loadaap***Sepa***Logo***Sepa***visible = false", // a file name, not the keyword
        "loadaap***Sepa***Logo***Sepa***../art.png",      // outside the program folder
        "loadaap***Sepa***Logo***Sepa***UPX#nopack.pck#art.png",
    };
    // No row may change anything, so each starts from the same visible red picture.
    for (const char* action : actions) {
        run(action);
        EXPECT_TRUE(picture->isVisibleTo(&window)) << action;
        EXPECT_EQ(shown(), QColor(Qt::red)) << action;
    }
}
