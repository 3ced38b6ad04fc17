// Any event of a page object may run a script that builds another page, which unloads that very
// object while its event is still being delivered. For every kind of event that runs a script
// (keys, clicks, list rows, timer ticks, gallery presses, the page movie's end), the user's input
// goes through the window system as in the running program: the next page shows, and the object
// is destroyed only once its own event has returned.

#include "shell/MainWindow.h"

#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "controls/lists/PictureList.h"
#include "support/MediaFixtures.h"
#include "support/avi/MjpegAvi.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

const QString kJump = "jump***Sepa***Second";

// A photo of one colour.
QImage photo(QColor colour) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A text box expecting "Open Sesame"; `options` is the options part of its font field.
QString answerBoxRecord(const QString& options) {
    return record({"txt", "1", "", "300", "300", "300", "1500", kJump, "Open Sesame", "",
                   "16777215", "1", "0**qk**0", "9**qk**Arial**qk**False**qk**0**qk**" + options});
}

QWindow& handle(MainWindow& window) {
    return *window.windowHandle();
}

// A left click at a point of a widget of the window, through the window system's queue.
void clickAt(MainWindow& window, QWidget& widget, QPoint at) {
    QTest::mouseClick(&handle(window), Qt::LeftButton, Qt::NoModifier, widget.mapTo(&window, at));
}

void clickMiddle(MainWindow& window, QWidget& widget) {
    clickAt(window, widget, widget.rect().center());
}

// Types into the box (a click gives it the focus), then presses Enter.
void answer(MainWindow& window, StyledTextBox& box, const QString& text) {
    clickMiddle(window, box);
    for (const QChar c : text)
        QTest::keyClick(&handle(window), c.toLatin1());
    QTest::keyClick(&handle(window), Qt::Key_Return);
}

// Notes whether an object was destroyed by a deferred delete, which runs only once every event on
// the stack has returned, or at once by whoever unloaded it.
class DeathWatch : public QObject {
  public:
    explicit DeathWatch(QObject& watched) { watched.installEventFilter(this); }
    bool deferred = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete) deferred = true;
        return false;
    }
};

struct Case {
    const char* name;
    QStringList records;                              // page 1 after its "Form" record
    std::function<void(PageProject&)> files;          // what else the page needs
    std::function<QWidget*(MainWindow&)> object;      // the page object whose event runs the script
    std::function<void(MainWindow&, QWidget&)> input; // the user's input; none for a timer
};

const Case kCases[] = {
    {"answer box",
     {answerBoxRecord("0")},
     {},
     [](MainWindow& w) { return w.textBoxes(1); },
     [](MainWindow& w, QWidget& o) { answer(w, static_cast<StyledTextBox&>(o), "open sesame"); }},
    {"password box that asked for more lines",
     {answerBoxRecord("171171131173")},
     {},
     [](MainWindow& w) { return w.textBoxes(1); },
     [](MainWindow& w, QWidget& o) { answer(w, static_cast<StyledTextBox&>(o), "Open Sesame"); }},
    {"label", {labelRecord(1, kJump)}, {}, [](MainWindow& w) { return w.labels(1); }, clickMiddle},
    {"push button",
     {record({"obj1", "1", "Push", "300", "300", "450", "1500", kJump, "14737632", "3",
              "9**qk**Arial**qk**False**qk**False**qk**False**qk**0", "", "", "0"})},
     {},
     [](MainWindow& w) { return w.pushButtons(1); },
     clickMiddle},
    {"candy button",
     {record({"MacBT", "1", "Candy", "300", "300", "450", "1500", kJump, "16777215", "0",
              "9**qk**Arial**qk**False**qk**False**qk**False**qk**0", "", "", "0"})},
     {},
     [](MainWindow& w) { return w.candyButtons(1); },
     clickMiddle},
    {"link",
     {record({"lnk", "1", "A link", "300", "300", "300", "1500", kJump, "", "", "255", "3", "0",
              "9**qk**Arial**qk**False**qk**0"})},
     {},
     [](MainWindow& w) { return w.links(1); },
     [](MainWindow& w, QWidget& o) { clickAt(w, o, QPoint(4, 4)); }},
    {"gradient label",
     {record({"bsGradientLabel1", "1", "Gradient", "300", "300", "400", "1500", kJump, "0",
              "16711680", "9**qk**Arial**qk**0", "1", "0",
              "0**qk**16777215**qk**0**qk**0**qk**1"})},
     {},
     [](MainWindow& w) { return w.gradientLabels(1); },
     clickMiddle},
    {"list row",
     {record({"ComboBox", "1", "True", "300", "300", "1500", "3000", "Menu", "0", "16777215",
              "Arial", "9", "True", "False**qk**0"})},
     [](PageProject& p) { p.member("1cmb1.cmb", ("Go##qk##" + kJump + "\r\n").toUtf8()); },
     [](MainWindow& w) { return w.comboLists(1); },
     [](MainWindow& w, QWidget& o) {
         clickAt(w, static_cast<ComboList&>(o).pictureList(), QPoint(40, 10));
     }},
    {"gallery press",
     {record({"thumb", "1", "Data\\Gallery", "300", "300", "3000", "6000", "DejaVu Sans", "True",
              "9**qk**0", "16777215**qk**1", "0**qk**65535", "2", ""})},
     [](PageProject& p) {
         p.dataImage("Gallery/a.jpg", photo(Qt::red), "JPEG");
         p.member("1thumb1.tmb", ("\"a.jpg##qk##" + kJump + "\"\r\n").toUtf8());
     },
     [](MainWindow& w) { return w.galleries(1); },
     [](MainWindow& w, QWidget& o) {
         auto& gallery = static_cast<ThumbnailGallery&>(o);
         ASSERT_FALSE(gallery.layout().cells.empty());
         clickAt(w, gallery, gallery.layout().cells.front() + QPoint(8, 8));
     }},
    {"slide show",
     {record({"slideshow", "1", "", "300", "300", "1500", "2000", "100", "wl", "Data\\Gallery",
              "255", "True"})},
     [](PageProject& p) {
         p.dataImage("Gallery/a.jpg", photo(Qt::green), "JPEG");
         p.member("1sld1.sld", ("\"a.jpg##qk##" + kJump + "\"\r\n").toUtf8());
     },
     [](MainWindow& w) { return w.slideShows(1); },
     [](MainWindow& w, QWidget& o) {
         // A click runs the script of the picture shown, once the show has shown one.
         ASSERT_TRUE(waitUntil([&] { return !static_cast<SlideShow&>(o).shownName().isEmpty(); },
                               kDisplayWaitMs));
         clickMiddle(w, o);
     }},
    {"counter timer",
     {record({"picture3", "1", "1", "", "", "", "", kJump})},
     {},
     [](MainWindow& w) { return w.counterTimers(1); },
     {}},
};

// The cases run in a second copy of this program on a display with a window manager, so that
// the input takes the window system's road.
class PageChangeFromEventsWithManager : public ManagedPageTest {
  protected:
    static void open(PageProject& project, MainWindow& window, const QStringList& records) {
        project.dataFile("pageslist.pge", "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n");
        project.page("1", QStringList{formRecord("Page one")} + records);
        project.page("2", {formRecord("Page two")});
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
        // Input goes to a window the window manager has placed and shown.
        ASSERT_TRUE(waitManaged(window));
    }
};

} // namespace

TEST(PageChangeFromEventsUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("PageChangeFromEventsWithManager.*");
}

TEST_F(PageChangeFromEventsWithManager, EveryKindOfEventGoesToTheNextPageAndItsObjectDiesAfterIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PageProject own; // each case on a disc of its own
        if (c.files) c.files(own);
        MainWindow window;
        open(own, window, c.records);
        QPointer<QWidget> object = c.object(window);
        ASSERT_FALSE(object.isNull());
        DeathWatch watch(*object);
        if (c.input) {
            c.input(window, *object);
            EXPECT_EQ(window.pageNumber.Text(), "2");
        }
        EXPECT_TRUE(waitUntil([&] { return window.pageNumber.Text() == "2"; }, kDisplayWaitMs));
        EXPECT_TRUE(waitUntil([&] { return object.isNull(); }, kDisplayWaitMs))
            << "gone after its event";
        EXPECT_TRUE(watch.deferred) << "destroyed while its own event was being delivered";
        EXPECT_EQ(window.Caption(), "Page two");
    }
}

// The page movie is no page object, but its end runs the page's movie-end script, and the new
// page stops and empties that same player inside its end report.
TEST_F(PageChangeFromEventsWithManager, ThePageMovieEndingGoesToTheNextPage) {
    QDir().mkpath(project.folder() + "/Data");
    ASSERT_FALSE(
        writeMjpegAvi(project.folder() + "/Data/clip.avi", 5, 10, QSize(64, 48)).isEmpty());
    MainWindow window;
    open(project, window,
         {record({"Form", "Movie", "16777215**qk**255", "0", "0", "3000", "4500", "1200", "", "0",
                  kJump, "0", "0"})});
    window.runAction("movon***Sepa***Data\\clip.avi");
    EXPECT_TRUE(waitUntil([&] { return window.pageNumber.Text() == "2"; }, kDisplayWaitMs));
    EXPECT_TRUE(window.pageMovie().FileName().isEmpty());
}
