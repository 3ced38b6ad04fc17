/*
 * Opens the slide show on folders of generated pictures and checks stepping, counters, buttons,
 * music and layout. The window is a single shared instance, so the fixture unloads it after each
 * test and a test that needs a fresh start unloads it itself. Opening a folder fills the file list
 * and stops the background music but selects nothing; the first step, from a call, a button or a
 * clock tick, shows a picture. Each picture has its own width, which is how a test knows which one
 * is on show.
 */
#include "windows/SlideShowWindow.h"

#include "controls/buttons/WindowButton.h"
#include "controls/media/MediaPlayer.h"
#include "core/PathResolver.h"
#include "support/TestSupport.h"
#include "toolkit/FileListBox.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A picture whose width tells it apart from the others.
void writePicture(const QString& path, int width, const char* format) {
    QImage image(width, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(image.save(path, format));
}

// A left click as the button receives it: press, release, then the click itself.
void click(WindowButton& button) {
    button.mouseDownAt(1, 0, 2, 2);
    button.mouseUpAt(1, 0, 2, 2);
    button.clickNotification();
}

class SlideShowWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application folder is state of the whole process, so the old value is kept for
        // TearDown to put back.
        previousFolder = PathResolver::applicationFolder();
        PathResolver::setApplicationFolder(app.path());
        QDir(app.path()).mkpath("Pics");
        QDir(app.path()).mkpath("Empty");
        writePicture(app.file("Pics/a.bmp"), 11, "BMP");
        writePicture(app.file("Pics/b.JPG"), 22, "JPEG");
        writePicture(app.file("Pics/d.jpeg"), 44, "JPEG"); // an ending the show never lists
        // Written last but expected third, after b.JPG, so the tests depend on the list being in
        // name order and not in order of creation.
        writePicture(app.file("Pics/c.Bmp"), 33, "BMP");
        app.write("Pics/notes.txt", "not a picture");
        SlideShowWindowHost host;
        // Both callbacks capture the fixture, so the window must be gone before the fixture is;
        // TearDown sees to that.
        host.stopBackgroundMusic = [this] { music << "stop"; };
        host.restartBackgroundMusic = [this] { music << "restart"; };
        SlideShowWindow::instance().setHost(host);
    }
    void TearDown() override {
        SlideShowWindow::unloadIfLoaded();
        // Unloading leaves the deletion to a deferred event, and with no event loop running it
        // must be sent here, before the next test asks for the instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PathResolver::setApplicationFolder(previousFolder);
    }
    // Calling this again while the window is loaded opens the folder in the same window.
    SlideShowWindow& opened(const QString& folder = "Pics") {
        SlideShowWindow& window = SlideShowWindow::instance();
        window.open(PathResolver::applicationFolderWithSeparator() + folder);
        return window;
    }
    // The width of the picture shown, with the counters as the window reads them.
    static QString shown(const SlideShowWindow& window) {
        // Gives for example "22 2/3" for the second of three pictures. A null picture has width 0,
        // so a window that has shown nothing reads "0 0/0".
        return QString("%1 %2/%3")
            .arg(window.picture().width())
            .arg(window.shownNumber(), window.totalNumber());
    }

    test::TempFolder app;
    QString previousFolder;
    QStringList music;
};

TEST_F(SlideShowWindowTest, OpensBlackWithZeroCountersItsClockRunningAndTheMusicSwapped) {
    SlideShowWindow& window = opened();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.picture().isNull());
    EXPECT_EQ(window.shownNumber(), "0");
    // The total is still "0" although the list already holds three files: the counters are filled
    // in by the first step.
    EXPECT_EQ(window.totalNumber(), "0");
    EXPECT_TRUE(window.clock().Enabled());
    EXPECT_EQ(window.clock().Interval(), SlideShowWindow::kIntervalMs);
    EXPECT_EQ(music, QStringList{"stop"});
    EXPECT_TRUE(window.music().FileName().endsWith("slideshow.mp3", Qt::CaseInsensitive));
    EXPECT_EQ(window.files().ListCount(), 3)
        << "bmp, JPG and Bmp in any letter case; not the .jpeg file nor the text file";
}

TEST_F(SlideShowWindowTest, StepsWrapAtBothEndsAndCountFromOne) {
    struct Case {
        const char* name;
        std::vector<int> steps; // +1 next, -1 previous
        const char* expected;
    };
    const Case cases[] = {
        {"first tick", {1}, "11 1/3"},
        {"next wraps to the first", {1, 1, 1, 1}, "11 1/3"},
        {"previous with none selected shows the last", {-1}, "33 3/3"},
        {"previous from the first shows the last", {1, -1}, "33 3/3"},
        {"previous steps back", {-1, -1}, "22 2/3"},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, since the selection of the last one would otherwise be the
        // starting point of the next.
        SlideShowWindow::unloadIfLoaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SlideShowWindow& window = opened();
        // With widths 11, 22 and 33, four steps forward show 11, 22, 33 and 11 again; two steps
        // back from no selection show 33 and then 22.
        for (const int step : c.steps)
            step > 0 ? window.nextPicture() : window.previousPicture();
        EXPECT_EQ(shown(window), c.expected) << c.name;
    }
}

TEST_F(SlideShowWindowTest, TheButtonsStepPauseAndPlayWithoutRestartingTheClock) {
    SlideShowWindow& window = opened();
    click(window.button(SlideShowWindow::Pause));
    EXPECT_FALSE(window.clock().Enabled());
    click(window.button(SlideShowWindow::Next));
    EXPECT_EQ(shown(window), "11 1/3") << "a step works while paused";
    EXPECT_FALSE(window.clock().Enabled()) << "and the show stays paused";
    click(window.button(SlideShowWindow::Previous));
    EXPECT_EQ(shown(window), "33 3/3");
    click(window.button(SlideShowWindow::Play));
    EXPECT_TRUE(window.clock().Enabled());
    // Runs the tick at once instead of waiting for the interval. The show stands on the last
    // picture, so the tick also wraps to the first.
    window.clock().fire();
    EXPECT_EQ(shown(window), "11 1/3") << "a tick is the next picture";
}

TEST_F(SlideShowWindowTest, OnePictureIsShownAgainByBothSteps) {
    QDir(app.path()).mkpath("One");
    writePicture(app.file("One/only.jpg"), 44, "JPEG");
    SlideShowWindow& window = opened("One");
    window.nextPicture();
    window.nextPicture();
    // With one file the second step wraps from the picture to itself, and the number stays at 1
    // instead of running on to 2.
    EXPECT_EQ(shown(window), "44 1/1");
    window.previousPicture();
    EXPECT_EQ(shown(window), "44 1/1");
}

TEST_F(SlideShowWindowTest, AnEmptyOrMissingFolderShowsNothingAndABadPictureKeepsTheLastOne) {
    SlideShowWindow& empty = opened("Empty");
    empty.nextPicture();
    empty.previousPicture();
    EXPECT_EQ(shown(empty), "0 0/0") << "the window stays black";

    // The bytes begin like a JPEG and then break off, so the file is listed by its ending but
    // cannot be decoded. The length of 15 is four marker bytes, ten characters and the terminating
    // null.
    app.write("Pics/d.jpg", QByteArray("\xFF\xD8\xFF\xE0 truncated", 15));
    SlideShowWindow& window = opened();
    EXPECT_EQ(window.files().ListCount(), 4);
    window.nextPicture();
    window.nextPicture();
    window.nextPicture();
    window.nextPicture();
    // Three steps show 11, 22 and 33. The fourth reaches the broken d.jpg: the number moves to 4
    // while the picture of width 33 stays.
    EXPECT_EQ(shown(window), "33 4/4") << "the corrupt picture leaves the last, the count moves";

    window.open(PathResolver::applicationFolderWithSeparator() + "Missing");
    EXPECT_EQ(window.files().ListCount(), 4) << "a missing folder keeps the former list";
    EXPECT_EQ(window.picture().width(), 33) << "the picture stays until the next step";
}

TEST_F(SlideShowWindowTest, TheCloseButtonRestartsTheBackgroundMusicAndOtherClosesDoNot) {
    // Only this way of closing calls the restart callback; the unload further down leaves the
    // record at "stop".
    click(opened().button(SlideShowWindow::Close));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SlideShowWindow::isLoaded());
    EXPECT_EQ(music, (QStringList{"stop", "restart"}));

    music.clear();
    // The first window has been destroyed, so the callbacks are set again on the instance created
    // here.
    SlideShowWindow::instance().setHost(
        {[this] { music << "stop"; }, [this] { music << "restart"; }});
    opened();
    SlideShowWindow::unloadIfLoaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SlideShowWindow::isLoaded());
    EXPECT_EQ(music, QStringList{"stop"});
}

TEST_F(SlideShowWindowTest, ThePictureIsCentredAndTheCornerLabelOverhangsTheWindow) {
    SlideShowWindow& window = opened();
    // Leaves whatever state opening put the window in, so that the resize decides its size.
    window.setWindowState(Qt::WindowNoState);
    window.resize(400, 300);
    window.nextPicture();
    const QSize outer = window.frameGeometry().size();
    // Halves are whole-number divisions: 11 / 2 is 5, so in an outer size of 400 by 300 the
    // picture would stand at 195, 145.
    EXPECT_EQ(window.pictureRect(),
              QRect(outer.width() / 2 - 11 / 2, outer.height() / 2 - 5, 11, 10));
    const QLabel& corner = window.cornerLabel();
    const int overhang = Twips::toPixels(SlideShowWindow::kCornerOverhangTwips);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge.
    EXPECT_EQ(corner.geometry().right() + 1, outer.width() + overhang);
    EXPECT_EQ(corner.geometry().bottom() + 1, outer.height() + overhang);
}

TEST_F(SlideShowWindowTest, TheMusicStartsAgainAtItsEnd) {
    SlideShowWindow& window = opened();
    const QString file = window.music().FileName();
    // The name is blanked as a marker: if it comes back, the music was started again. A finish
    // reported with false must leave it blank.
    window.music().setFileName(QString());
    window.onMusicFinished(false);
    EXPECT_TRUE(window.music().FileName().isEmpty());
    window.onMusicFinished(true);
    EXPECT_EQ(window.music().FileName(), file);
}

} // namespace
} // namespace korvane
