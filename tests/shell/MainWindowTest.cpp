#include "shell/MainWindow.h"
#include "shell/StartupWindow.h"

#include "support/RecordingServices.h"
#include "support/ui/PageProject.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

QImage redSquare() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    return image;
}

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest() : installed(services) {}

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
    EXPECT_EQ(shot.pixelColor(110, 110), QColor(255, 0, 0))
        << "the image is drawn where its record puts it";
    EXPECT_EQ(shot.pixelColor(95, 95), QColor(255, 255, 255)) << "outside it the back colour shows";

    // The first page's open actions wait for the page-open timer.
    EXPECT_TRUE(window.pageOpenTimer.Enabled());
    window.onPageOpenTimer();
    EXPECT_EQ(window.firstPageOpened.Text(), "1");
    EXPECT_FALSE(window.pageOpenTimer.Enabled());

    window.pageNumber.setText("2");
    EXPECT_EQ(window.Caption(), "Page two");
    EXPECT_EQ(window.labels(1), nullptr);
    EXPECT_EQ(window.pictures(1), nullptr);
    ASSERT_NE(window.optionButtons(1), nullptr);
    EXPECT_EQ(window.optionButtons(1)->Caption(), "Choice");
    EXPECT_TRUE(window.optionButtons(1)->isVisible());
}

TEST_F(MainWindowTest, AFirstPageThatCannotBeBuiltEndsWithAMessage) {
    project.page("2", {});
    project.build();
    MainWindow window;
    window.Load();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].style, MsgBox::Critical);
    EXPECT_EQ(services.endedWith, std::vector<int>{1});
}

TEST_F(MainWindowTest, AnArchiveWithoutEntriesEndsAtOnce) {
    project.build();
    MainWindow window;
    window.Load();
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(services.endedWith, std::vector<int>{0});
}

TEST_F(MainWindowTest, StartupWindowChecksBeforeAnythingShows) {
    struct Case {
        const char* what;
        QByteArray requirements; // empty: no file
        bool archive;
        const char* title; // of the box shown, "" for none
        bool opened;       // the main window was asked for
    };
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
