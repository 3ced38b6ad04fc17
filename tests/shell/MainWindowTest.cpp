/*
 * Runs the main window and the start-up window over small projects on disk, and checks the
 * captions, controls, pixels, message boxes and exit codes that follow. A test describes pages and
 * data files, calls build() to make the archive, and then Load() brings up the window. Further
 * pages are reached through the page number's text or a script action, and either has finished the
 * change when it returns. Recorded services keep the boxes and program endings as lists, and timer
 * handlers are called directly instead of being waited for.
 */
#include "shell/MainWindow.h"
#include "core/SequentialReader.h"
#include "shell/StartupWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"
#include "support/ui/PageProject.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QWindow>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Forty pixels match the 600 twips of the Image record in twoPages() at 15 twips a pixel, so the
// picture fills its control.
QImage redSquare() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    return image;
}

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest() : installed(services) {}

    // Page 2 has only an option button, so nothing of page 1 may remain after the change. In the
    // obj2 record 300, 150, 300, 2400 are left, top, height and width in twips, height before
    // width: 20, 10, 20 and 160 pixels.
    void twoPages() {
        project.page("1", {record({"Form", "Page one", "16777215**qk**255", "0", "0", "3000",
                                   "4500", "", "", "0", "", "0", "0"}),
                           record({"obj2", "1", "Hello <var>name</var>", "300", "150", "300",
                                   "2400", "", "1", "", "16777215", "1", "0**qk**0",
                                   "10**qk**DejaVu Sans**qk**False**qk**0"}),
                           record({"Image", "1", "", "1500", "1500", "600", "600", "True", "", "",
                                   "", "True", ""}),
                           record({"Label3", "0", "", "0", "0", "0", "0", "0",
                                   "ver***Sepa***opened***Sepa***=++"})});
        project.memberImage("1p1.pic", redSquare());
        project.page("2", {record({"Form", "Page two", "16777215**qk**255", "0", "0", "3000",
                                   "4500", "", "", "0", "", "0", "0"}),
                           record({"opt", "1", "Choice", "300", "300", "300", "1500"})});
        // Each line is a name, #ver# and a value. The variable called name holds "there", which
        // completes the label's text to "Hello there".
        project.dataFile("Variable.ver", "name#ver#there\r\nopened#ver#0\r\n");
        project.dataFile("pageslist.pge", "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\n");
        project.member("name.nme", "1#lbl#1#Greeting\r\n");
        project.build();
    }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
};

} // namespace

TEST_F(MainWindowTest, StartsOnPageOneAndMovesToPageTwo) {
    twoPages();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.appFolder.Text(), project.appFolder());
    EXPECT_EQ(window.Caption(), "Page one");
    EXPECT_EQ(window.pageNames.ListCount(), 2) << "the page names are read after the first page";
    EXPECT_EQ(window.objectDirectory.items(), QStringList{"1#lbl#1#Greeting"});

    Label* greeting = window.labels(1);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->Caption(), "Hello there");
    EXPECT_EQ(greeting->geometry(), QRect(20, 10, 160, 20)) << "twips become pixels at 15 a pixel";

    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    // The picture starts at 1500 twips, which is pixel 100, and is 40 pixels wide and high. It
    // covers 100 to 139 both ways, so 110 lies inside it and 95 outside.
    EXPECT_EQ(shot.pixelColor(110, 110), QColor(255, 0, 0))
        << "the image is drawn where its record puts it";
    EXPECT_EQ(shot.pixelColor(95, 95), QColor(255, 255, 255)) << "outside it the back colour shows";

    // The first page's open actions wait for the page-open timer.
    EXPECT_TRUE(window.pageOpenTimer.Enabled());
    window.onPageOpenTimer();
    EXPECT_EQ(window.firstPageOpened.Text(), "1");
    EXPECT_FALSE(window.pageOpenTimer.Enabled());

    // Setting the text changes the page before the call returns. Page 2 has no label or picture,
    // so index 1 must give null and not a control left from page 1.
    window.pageNumber.setText("2");
    EXPECT_EQ(window.Caption(), "Page two");
    EXPECT_EQ(window.labels(1), nullptr);
    EXPECT_EQ(window.pictures(1), nullptr);
    ASSERT_NE(window.optionButtons(1), nullptr);
    EXPECT_EQ(window.optionButtons(1)->Caption(), "Choice");
    EXPECT_TRUE(window.optionButtons(1)->isVisible());
}

// A page too large to open is refused and the page on screen stays the current one: for the
// page number, for scripts that name the shown page's objects, and for the navigation from it.
TEST_F(MainWindowTest, ARefusedPageLeavesTheShownPageCurrent) {
    twoPages();
    // A form record, then a field of kMaxFileBytes characters: the field alone reaches the limit,
    // and the record, quotes and line ends take the file past it.
    QByteArray huge = record({"Form", "Huge page"}).toLatin1() + "\r\n";
    huge += "\"zzz\",\"" + QByteArray(SequentialReader::kMaxFileBytes, 'y') + "\"\r\n";
    project.member("sys3 .esr", huge);
    // The list is written again with a third entry because the jump below finds its page by name:
    // Huge leads to page 3.
    project.dataFile("pageslist.pge",
                     "First*#qk#*xxxx1\r\nSecond*#qk#*xxxx2\r\nHuge*#qk#*xxxx3\r\n");
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());

    window.runAction("jump***Sepa***Huge");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Oops! Page too large");
    EXPECT_TRUE(services.boxes[0].prompt.contains("(3)")) << "the message names the refused page";
    EXPECT_EQ(window.pageNumber.Text(), "1");
    EXPECT_EQ(window.Caption(), "Page one");
    window.runAction("loadlbl***Sepa***Greeting***Sepa***Still here");
    EXPECT_EQ(window.labels(1)->Caption(), "Still here")
        << "a script finds the objects of the page shown";
    window.runAction("n_page");
    EXPECT_EQ(window.pageNumber.Text(), "2") << "the next page is the one after the page shown";
    EXPECT_EQ(window.Caption(), "Page two");

    window.runAction("n_page");
    EXPECT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(window.pageNumber.Text(), "2");
    // Had the refused page 3 become the current one, this step would lead to 2 instead of 1.
    window.runAction("b_page");
    EXPECT_EQ(window.pageNumber.Text(), "1") << "the page before the page shown";
    EXPECT_EQ(window.Caption(), "Page one");
}

TEST_F(MainWindowTest, AFirstPageThatCannotBeBuiltEndsWithAMessage) {
    // The archive exists but holds no page 1, the page Load() starts with, so the load must end
    // with a critical box and exit code 1.
    project.page("2", {});
    project.build();
    MainWindow window;
    window.Load();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].style, MsgBox::Critical);
    EXPECT_EQ(services.endedWith, std::vector<int>{1});
}

// A damaged archive is reported as the missing one is, and the program ends with a failure:
// it used to end silently with success, or build an empty page from what it could read.
TEST_F(MainWindowTest, ADamagedArchiveSaysItCannotBeReadAndEndsWithAFailure) {
    // The archive's header is 14 bytes; the first member's header follows: a 16-bit name length,
    // the name "sys1 .esr" and a 32-bit data length, then the page file.
    constexpr int kNameLength = 14;
    // The name "sys1 .esr" has nine characters, so after 14 bytes of header and 2 of name length
    // the data length stands at byte 25, and the page's text begins at byte 29.
    constexpr int kDataLength = kNameLength + 2 + 9;
    constexpr int kPageData = kDataLength + 4;
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    // Stores the value low byte first. The cast to unsigned makes the shifts plain bit moves for
    // negative values too: -5 is 0xFFFFFFFB, stored as FB FF FF FF.
    const auto put32 = [](QByteArray& bytes, int at, qint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((quint32(value) >> (8 * i)) & 0xFF);
    };
    // The entries break the archive at different depths: the file as a whole, the entry count at
    // byte 4, the first member's lengths, and the page's own text behind an intact header.
    const Case cases[] = {
        {"empty file", [](QByteArray& bytes) { bytes.clear(); }},
        {"no entries", [&](QByteArray& bytes) { put32(bytes, 4, 0); }},
        {"absurd name length",
         [](QByteArray& bytes) {
             bytes[kNameLength] = char(0x30);
             bytes[kNameLength + 1] = char(0x75);
         }},
        {"page data past the end", [&](QByteArray& bytes) { put32(bytes, kDataLength, 1 << 30); }},
        {"negative page length", [&](QByteArray& bytes) { put32(bytes, kDataLength, -5); }},
        {"cut inside the first page", [](QByteArray& bytes) { bytes.truncate(kPageData + 20); }},
        {"first page overwritten",
         [](QByteArray& bytes) {
             for (int i = kPageData; i < bytes.size(); ++i)
                 bytes[i] = char((i * 151 + 7) & 0xFF);
         }},
        {"first page of records of no known kind",
         [](QByteArray& bytes) {
             // Commas, quotes and line ends stay, so the text still splits into records and
             // fields, but "Form" becomes "xxxx" and no record has a type the loader knows.
             for (int i = kPageData; i < bytes.size(); ++i)
                 if (bytes[i] != ',' && bytes[i] != '"' && bytes[i] != '\r' && bytes[i] != '\n')
                     bytes[i] = 'x';
         }},
    };
    for (const Case& c : cases) {
        RecordingServices local;
        ScopedServices use(local);
        PageProject disc;
        disc.page("1", {record({"Form", "Page one", "16777215**qk**255", "0", "0", "3000", "4500",
                                "", "", "0", "", "0", "0"}),
                        record({"obj2", "1", "Hello", "300", "150", "300", "2400"})});
        disc.build();
        QFile archive(disc.folder() + "/Korvane.dat");
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite)) << c.what;
        QByteArray bytes = archive.readAll();
        c.damage(bytes);
        // readAll() leaves the position at the end of the file. Emptying the file keeps no old
        // tail behind shorter contents, and seeking to 0 stops the new bytes from starting at the
        // old offset.
        archive.resize(0);
        archive.seek(0);
        archive.write(bytes);
        archive.close();

        // As the executable starts: the start-up window opens the main window.
        std::unique_ptr<MainWindow> window;
        // The window is owned outside the callback, so it outlives the start and can be inspected
        // afterwards.
        StartupWindow startup([&window] {
            window = std::make_unique<MainWindow>();
            window->Load();
        });
        startup.Load();
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_FALSE(window->isVisible()) << c.what;
        ASSERT_EQ(local.boxes.size(), 1u) << c.what;
        EXPECT_EQ(local.boxes[0].prompt, "Warning: Could not read data file \"Korvane.dat\"")
            << c.what;
        EXPECT_EQ(local.boxes[0].style, MsgBox::Critical) << c.what;
        EXPECT_EQ(local.boxes[0].title, "Korvane") << c.what;
        EXPECT_EQ(local.endedWith, std::vector<int>{1}) << c.what;
    }
}

// A close request of the window manager during a long page build ends the build and the
// program at the build's next turn of the events, instead of after the whole page is made.
TEST_F(MainWindowTest, AWindowClosedWhileAPageIsBuiltEndsTheBuildAndTheProgram) {
    // The build must be long enough to let events run before it is done; in a shorter one the
    // posted close would wait until the page was complete.
    constexpr int kLabels = 20000;
    QStringList big = {formRecord("Big")};
    for (int i = 1; i <= kLabels; ++i)
        big << record({"obj2", QString::number(i), "L", "300", "300", "300", "900"});
    project.page("1", {formRecord("Small"), labelRecord(1, "")});
    project.page("2", big);
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.isVisible());
    ASSERT_NE(window.windowHandle(), nullptr);

    // The request reaches the program as the window system's close of its platform window, when
    // the build next lets events run.
    QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
    // The build runs inside this call, so the close is handled in the middle of it and the checks
    // below find the window already unloaded.
    window.pageNumber.setText("2");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(services.endedWith, std::vector<int>{0}) << "the exit ends the program";
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_LT(window.labels.indices().size(), size_t(kLabels)) << "the build stopped";
}

TEST_F(MainWindowTest, StartupWindowChecksBeforeAnythingShows) {
    struct Case {
        const char* what;
        QByteArray requirements; // empty: no file
        bool archive;
        const char* title; // of the box shown, "" for none
        bool opened;       // the main window was asked for
    };
    // A requirements file reads version, message, memory, message, split by #. The 99 and 99999999
    // are meant to exceed what the machine has and the 1 to be met, so a row fails at one check at
    // most. The first row has no requirements and fails for want of the archive.
    const Case cases[] = {
        {"no archive", {}, false, "Korvane", false},
        {"system too old", "99#Needs a newer system#1#", true, "Operating System", false},
        {"too little memory", "1#old#99999999#Needs more memory", true, "Physical Memory", false},
        {"requirements met, no splash", "1#old#1#small", true, "", true},
    };
    for (const Case& c : cases) {
        RecordingServices local;
        ScopedServices use(local);
        PageProject disc;
        if (!c.requirements.isEmpty()) disc.dataFile("data.req", c.requirements);
        if (c.archive) {
            disc.page("1", {});
            disc.build();
        }
        bool opened = false;
        StartupWindow startup([&] { opened = true; });
        startup.Load();
        EXPECT_EQ(opened, c.opened) << c.what;
        if (QByteArray(c.title).isEmpty()) {
            EXPECT_TRUE(local.boxes.empty()) << c.what;
        } else {
            ASSERT_EQ(local.boxes.size(), 1u) << c.what;
            EXPECT_EQ(local.boxes[0].title, c.title) << c.what;
            EXPECT_EQ(local.endedWith, std::vector<int>{1}) << c.what;
        }
    }
}

TEST_F(MainWindowTest, SplashShowsForTwoSecondsThenTheMainWindow) {
    project.page("1", {});
    project.dataFile("sphe.pic", "");
    QImage splash(120, 60, QImage::Format_RGB32);
    splash.fill(Qt::blue);
    // The format is named because the extension .pic tells Qt none. save() creates no folders, so
    // Data has to exist by this point.
    splash.save(project.folder() + "/Data/sphe.pic", "PNG");
    project.build();
    bool opened = false;
    StartupWindow startup([&] { opened = true; });
    startup.Load();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(startup.isVisible());
    EXPECT_EQ(startup.Width(), 120 * 15);
    EXPECT_TRUE(startup.splashTimer.Enabled());
    startup.onSplashTimer();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(startup.isVisible());
}
