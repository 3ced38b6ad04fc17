/*
 * Loads a page with a slide show, a thumbnail gallery, an alpha picture and a counter timer, then
 * drives them through script actions, mouse events and direct timer ticks. The fixture writes
 * photos, script lists and records into a project, builds it and loads the main window, so each
 * test starts from a finished page. Actions find an object by the name entered for it in the
 * object directory, and the tests check the effect on that object or on the separate picture
 * windows. Those windows are top-level widgets, so they are looked up through the application and
 * closed after each test.
 */
#include "ShellProject.h"
#include "shell/MainWindow.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "toolkit/FileListBox.h"
#include "windows/PictureViewer.h"
#include "windows/PictureWindow.h"
#include "windows/SlideShowWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The distinct sizes let a test tell from a window's size alone which photo it shows. JPEG is
// lossy, so colours come back only approximately.
QByteArray jpeg(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The value 2500 is the show's interval and wl the name of its transition; the last field says
// whether it starts out playing.
QString slideShowRecord(int index, const QString& folder, const QString& playing) {
    return record({"slideshow", QString::number(index), "", "300", "300", "1500", "2000", "2500",
                   "wl", folder, "255", playing});
}

// Two fields hold pairs: the first part of 16777215**qk**1 is the back colour, and 0**qk**65535
// gives the text colour and the selection colour. The last field names the alpha picture that
// shows a picked photo.
QString galleryRecord(int index, const QString& folder, const QString& picture) {
    return record({"thumb", QString::number(index), folder, "300", "2000", "3000", "6000",
                   "DejaVu Sans", "True", "9**qk**0", "16777215**qk**1", "0**qk**65535", "2",
                   picture});
}

QString alphaRecord(int index) {
    return record({"Aap", QString::number(index), "", "6000", "300", "600", "600", "False", "",
                   "NULL", "", "", "", "1"});
}

// The seconds are the target the timer counts up to, and the script runs when it gets there.
QString counterRecord(int index, const QString& seconds, const QString& script) {
    return record({"picture3", QString::number(index), seconds, "", "", "", "", script});
}

// Whether the middle of an alpha picture, as it draws itself, is red (as the photo a.jpg is).
bool showsRed(AlphaPicture& picture) {
    const QImage drawn = picture.grabPicture();
    if (drawn.isNull()) return false;
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    // Limits instead of an exact match, because JPEG coding and scaling may shift pure red a
    // little.
    return middle.red() > 200 && middle.green() < 60 && middle.blue() < 60;
}

// Closed windows awaiting deletion can still be in the list, so only a visible one counts. The
// result is null when none is open or when the widget is not a W.
template <class W> W* openWindow(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<W*>(widget);
    }
    return nullptr;
}

class PresentationPageTest : public ::testing::Test {
  protected:
    PresentationPageTest() : installed(services) {
        project.dataFile("Gallery/a.jpg", jpeg(64, 48, Qt::red));
        project.dataFile("Gallery/b.JPEG", jpeg(40, 30, Qt::green));
        project.dataFile("Gallery/c.jpg", jpeg(20, 50, Qt::blue));
        project.dataFile("Other/d.jpg", jpeg(30, 30, Qt::yellow));
        // Each line holds a name, the #ver# mark and a starting value. Both variables start at 0,
        // so a script that adds one leaves the number of its runs.
        project.dataFile("Variable.ver", "fired#ver#0\r\nclicked#ver#0\r\n");
        // Each list entry ties a script to a photo by file name: a.jpg adds one to clicked in the
        // slide show and opens the picture window in the gallery.
        project.member("1sld1.sld", "\"a.jpg##qk##ver***Sepa***clicked***Sepa***=++\"\r\n");
        project.member("1thumb1.tmb", "\"a.jpg##qk##pic***Sepa***Data\\Gallery\\a.jpg\"\r\n");
        project.page("1", {formRecord("Gallery"), slideShowRecord(1, "Data\\Gallery", "False"),
                           galleryRecord(1, "Data\\Gallery", "Big"), alphaRecord(1),
                           counterRecord(1, "2", "ver***Sepa***fired***Sepa***=++")});
        project.build();
        window.Load();
        // The last part is the name that actions and the gallery's record use, such as Big for
        // alpha picture 1. Without these entries the actions below would find no object.
        window.objectDirectory.AddItem("1#sld#1#Show");
        window.objectDirectory.AddItem("1#thumb#1#Gallery");
        window.objectDirectory.AddItem("1#aap#1#Big");
    }
    ~PresentationPageTest() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != &window) widget->close();
        // Deletions put off with deleteLater wait for an event loop, and none runs here. Sending
        // them now keeps a closed window from turning up in the next test's search.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void run(QString action) { window.runAction(action); }
    QString variable(const QString& name) const {
        return window.resolveWholeReference("{var}" + name);
    }

    // The order matters: members are made from the top down and destroyed from the bottom up, so
    // the services are in place before the window exists and outlast it.
    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
};

TEST_F(PresentationPageTest, RecordsSetUpTheSlideShowGalleryAndTimerWithTheirLists) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    SlideShow* show = window.slideShows(1);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->FPath(), "Data\\Gallery");
    EXPECT_EQ(show->trnsname(), "wl");
    EXPECT_EQ(show->storedInterval(), 2500);
    EXPECT_EQ(show->BackColor(), 255);
    // Two separate states: StartPlayv tells whether the show advances by itself, StartPlay()
    // whether its clock runs. The clock can run while the show stands still.
    EXPECT_FALSE(show->StartPlayv);
    EXPECT_TRUE(show->StartPlay()) << "the reveal switches every show's clock on";
    EXPECT_TRUE(show->scripts().scriptFor("a.jpg").has_value());

    ThumbnailGallery* gallery = window.galleries(1);
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->pathflder, "Data\\Gallery");
    EXPECT_EQ(gallery->BackColor(), 16777215);
    EXPECT_EQ(gallery->ForeColor(), 0);
    EXPECT_EQ(gallery->colorselect, 65535);
    EXPECT_EQ(gallery->level(), 2);
    EXPECT_EQ(gallery->entries().size(), 2u) << "listed after the reveal; b.JPEG never is";

    CounterTimer* timer = window.counterTimers(1);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Text(), "2");
    EXPECT_GT(timer->Interval(), 0) << "a positive target starts the clock during the build";
}

TEST_F(PresentationPageTest, AClickOnAThumbnailOpensThePictureWindowWithThatPicture) {
    ThumbnailGallery& gallery = *window.galleries(1);
    window.show();
    ASSERT_FALSE(gallery.layout().cells.empty());
    ASSERT_NE(window.alphaPictures(1), nullptr);
    EXPECT_FALSE(showsRed(*window.alphaPictures(1))) << "the alpha picture starts empty";
    // Eight pixels in from the first cell's corner lands inside the thumbnail of a.jpg.
    const QPoint at = gallery.layout().cells.front() + QPoint(8, 8);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), gallery.mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&gallery, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), gallery.mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&gallery, &release);
    EXPECT_EQ(gallery.purefilename, "a.jpg");
    EXPECT_TRUE(showsRed(*window.alphaPictures(1)))
        << "the press shows the picked picture in the alpha picture the gallery names";

    auto* shown = openWindow<PictureWindow>("PictureWindow");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->picture().size(), QSize(64, 48));
    EXPECT_EQ(shown->size(), QSize(64, 48));

    run("pic***Sepa***Data\\Gallery\\c.jpg");
    EXPECT_EQ(openWindow<PictureWindow>("PictureWindow"), shown) << "one window, reused";
    EXPECT_EQ(shown->size(), QSize(20, 50));

    // The folder listings leave out b.JPEG, but an action that gives its full path still opens it.
    run("picviw***Sepa***Data\\Gallery\\b.JPEG");
    auto* viewer = openWindow<PictureViewer>("PictureViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->picture().size(), QSize(40, 30));
}

TEST_F(PresentationPageTest, ThePictureWindowAndViewerCloseWhenTheMainWindowUnloads) {
    window.show();
    run("pic***Sepa***Data\\Gallery\\a.jpg");
    run("picviw***Sepa***Data\\Gallery\\b.JPEG");
    QPointer<PictureWindow> picture = openWindow<PictureWindow>("PictureWindow");
    QPointer<PictureViewer> viewer = openWindow<PictureViewer>("PictureViewer");
    ASSERT_TRUE(picture && viewer);

    // The QPointers turn null only once the windows are really destroyed, so the pending deletions
    // are sent before the check. The main window object lives on, which is why it can still run an
    // action afterwards.
    window.Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(viewer.isNull());

    run("pic***Sepa***Data\\Gallery\\c.jpg");
    auto* again = openWindow<PictureWindow>("PictureWindow");
    ASSERT_NE(again, nullptr) << "a closed window is made anew at its next use";
    EXPECT_EQ(again->size(), QSize(20, 50));
}

TEST_F(PresentationPageTest, SldOpensTheSlideShowWindowOnTheFolderAndItsCloseButtonEndsIt) {
    run("sld***Sepa***Data\\Gallery");
    ASSERT_TRUE(SlideShowWindow::isLoaded());
    SlideShowWindow& shown = SlideShowWindow::instance();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.files().ListCount(), 2) << "a.jpg and c.jpg; b.JPEG is never shown";
    EXPECT_TRUE(shown.clock().Enabled());
    shown.closeByButton();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SlideShowWindow::isLoaded());
}

TEST_F(PresentationPageTest, LoadthumbPointsTheGalleryAtAnotherFolderOrReloadsItsOwn) {
    ThumbnailGallery& gallery = *window.galleries(1);
    run("loadthumb***Sepa***Gallery***Sepa***Data\\Other");
    EXPECT_EQ(gallery.pathflder, "Data\\Other");
    ASSERT_EQ(gallery.entries().size(), 1u);
    EXPECT_EQ(gallery.entries().front().name, "d.jpg");
    // The entries are listed at once, but the thumbnails are made later, so the test has to wait
    // for the one of d.jpg.
    EXPECT_TRUE(waitUntil([&] { return gallery.thumbnailsMade() == 1; }, 5000));

    run("loadthumb***Sepa***Gallery");
    EXPECT_EQ(gallery.pathflder, "Data\\Other") << "without a folder the gallery reloads its own";
    run("loadthumb***Sepa***Nobody***Sepa***Data\\Gallery");
    EXPECT_EQ(gallery.pathflder, "Data\\Other") << "a name of no gallery changes nothing";
}

TEST_F(PresentationPageTest, LoadsldStepsStopsPlaysAndRepointsTheSlideShow) {
    SlideShow& show = *window.slideShows(1);
    run("loadsld***Sepa***Show***Sepa***Next");
    // The name is remembered and not assumed, so the test checks only that Next moves on and Back
    // returns.
    const QString first = show.shownName();
    EXPECT_FALSE(first.isEmpty());
    run("loadsld***Sepa***Show***Sepa***Next");
    EXPECT_NE(show.shownName(), first);
    run("loadsld***Sepa***Show***Sepa***Back");
    EXPECT_EQ(show.shownName(), first);

    // Switches the clock off first, so that the check after Play proves the action turns it on
    // again.
    show.setStartPlay(false);
    run("loadsld***Sepa***Show***Sepa***Play");
    EXPECT_TRUE(show.StartPlayv);
    EXPECT_TRUE(show.StartPlay());
    run("loadsld***Sepa***Show***Sepa***Stop");
    EXPECT_FALSE(show.StartPlayv);
    EXPECT_TRUE(show.StartPlay()) << "the clock runs on without advancing";

    run("loadsld***Sepa***Show***Sepa***stop");
    EXPECT_EQ(show.FPath(), "stop") << "the words are exact; anything else is a folder";
    run("loadsld***Sepa***Show***Sepa***Data\\Other");
    EXPECT_EQ(show.FPath(), "Data\\Other");
    run("loadsld***Sepa***Show");
    EXPECT_EQ(show.FPath(), "Data\\Other") << "no second field, no change";
}

TEST_F(PresentationPageTest, ACounterTimerAtItsTargetStopsReadsZeroAndRunsItsScriptOnce) {
    CounterTimer& timer = *window.counterTimers(1);
    // The caption is the running count and the text the target, 2 here. Calling the tick directly
    // avoids waiting for real seconds: a tick that finds 1 does nothing to the variable, and one
    // that finds 2 runs the script.
    timer.setCaption("1");
    window.counterTimerTick(1);
    EXPECT_EQ(variable("fired"), "0") << "not yet at the target";
    timer.setCaption("2");
    window.counterTimerTick(1);
    // A second run of the script would have made this 2.
    EXPECT_EQ(variable("fired"), "1");
    EXPECT_EQ(timer.Caption(), "0");
    EXPECT_EQ(timer.Text(), "0");
    EXPECT_EQ(timer.Interval(), 0);
}

} // namespace
