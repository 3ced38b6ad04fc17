/*
 * Drives the windows around the main window: the closing picture, the backdrop and the about box.
 * The tests build a small project, load a main window whose actions are only recorded, and then
 * call its window methods directly. A program end is noted in the recording services instead of
 * happening, so a test can go on and check what is still visible afterwards. Project files have to
 * be written before the window is loaded.
 */
#include "core/ExtractionFolder.h"
#include "shell/AboutWindow.h"
#include "shell/BackdropWindow.h"
#include "shell/ExitWindow.h"

#include "RecordingMainWindow.h"
#include "ShellInput.h"
#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class ShellWindowsTest : public ::testing::Test {
  protected:
    ShellWindowsTest() : installed(services) {}

    // A failed assertion here leaves only this helper; the calling test still runs on.
    void openOnePage() {
        project.page("1", {formRecord("Welcome")});
        project.build();
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
    }

    void closingPicture(int width, int height) {
        // The entry is first made empty and then overwritten with real image data. The format is
        // named in save() because the .pic suffix tells Qt none.
        project.dataFile("cr.pic", "");
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        ASSERT_TRUE(picture.save(project.folder() + "/Data/cr.pic", "PNG"));
    }

    static QStringList extractedFiles() {
        // Hidden files are listed too, so an empty result means that no file of either kind is
        // left.
        return QDir(ExtractionFolder::path()).entryList(QDir::Files | QDir::Hidden);
    }

    // The order of these members matters: the services exist before they are installed, and the
    // window, declared last, is destroyed first, while the services and the project are still
    // there.
    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    RecordingMainWindow window;
};

} // namespace

TEST_F(ShellWindowsTest, ClosingTheMainWindowShowsTheClosingPictureThenEnds) {
    closingPicture(120, 80);
    openOnePage();
    // A file planted in the extraction folder makes the later check for an empty folder
    // meaningful.
    QFile leftOver(ExtractionFolder::ensure() + "left-over.tmp");
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    window.windowStateCode.setText("5");
    ASSERT_TRUE(window.backdropWindow().isVisible());
    // The about window is opened only to show at the end that finishing the program takes it down
    // as well.
    window.aboutWindow().Show();

    EXPECT_TRUE(window.Unload());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(extractedFiles().isEmpty());
    EXPECT_FALSE(window.backdropWindow().isVisible());
    ExitWindow& exit = window.exitWindow();
    EXPECT_TRUE(exit.isVisible());
    // Sizes are in twips at 15 to the pixel, so a picture 120 pixels wide gives a window of 1800.
    EXPECT_EQ(exit.Width(), 120 * 15);
    EXPECT_EQ(exit.Height(), 80 * 15);
    EXPECT_EQ(exit.picture->geometry().topLeft(), QPoint(0, 0));
    EXPECT_TRUE(exit.closeTimer.Enabled());
    EXPECT_EQ(exit.closeTimer.Interval(), 2000);
    EXPECT_TRUE(services.endedWith.empty()) << "the picture shows first";

    // The timer's handler is called by hand, which spares the test the two seconds of waiting.
    exit.onCloseTimer();
    EXPECT_EQ(services.endedWith, std::vector<int>{0});
    EXPECT_FALSE(exit.isVisible());
    EXPECT_FALSE(window.aboutWindow().isVisible()) << "every window is unloaded";
}

TEST_F(ShellWindowsTest, WithoutAClosingPictureTheProgramEndsAtOnce) {
    openOnePage();
    window.Unload();
    EXPECT_EQ(services.endedWith, std::vector<int>{0});
    EXPECT_FALSE(window.exitWindow().isVisible());
}

TEST_F(ShellWindowsTest, AClosingPictureThatIsNoPictureShowsAnEmptyWindow) {
    // The file exists but cannot be decoded. Its presence alone brings up the exit window, where a
    // project without the file ends at once.
    project.dataFile("cr.pic", "not a picture");
    openOnePage();
    window.Unload();
    EXPECT_TRUE(services.endedWith.empty());
    EXPECT_TRUE(window.exitWindow().isVisible());
    EXPECT_EQ(window.exitWindow().Width(), 4800);
}

TEST_F(ShellWindowsTest, TheActionsLeaveTheSameWayAsTheCloseBox) {
    closingPicture(40, 40);
    openOnePage();
    window.showExitWindow();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.exitWindow().isVisible());
    window.exitWindow().onCloseTimer();
    // Comparing the whole list also proves that the end was asked for once: a second request would
    // make it {0, 0}.
    EXPECT_EQ(services.endedWith, std::vector<int>{0})
        << "the main window's second unload starts nothing new";
}

TEST_F(ShellWindowsTest, WindowStatesFiveAndSixPutTheBackdropBehind) {
    struct Case {
        const char* code;
        bool backdrop;
    };
    // The code is compared as text or number only as far as these cases show: "02" and a text that
    // is no number leave the backdrop unused, just as "1" and "2" do.
    const Case cases[] = {{"5", true},  {"6", true},   {"2", false},
                          {"1", false}, {"02", false}, {"Text1", false}};
    project.page("1", {formRecord("Page one")});
    project.build();
    for (const Case& c : cases) {
        // A new window for each case keeps a backdrop shown by one code from being seen by the
        // next. The fixture's own window stays unloaded here.
        RecordingMainWindow main;
        main.Load();
        main.windowStateCode.setText(c.code);
        EXPECT_EQ(main.backdropWindowInUse(), c.backdrop) << c.code;
        EXPECT_EQ(main.backdropWindow().isVisible(), c.backdrop) << c.code;
        if (c.backdrop) {
            BackdropWindow& backdrop = main.backdropWindow();
            EXPECT_EQ(main.WindowState(), 0) << c.code;
            EXPECT_EQ(backdrop.WindowState(), 2) << c.code;
            EXPECT_EQ(backdrop.title->Caption(), "Page one") << c.code;
            EXPECT_EQ(backdrop.titleShadow->Caption(), "Page one") << c.code;
        }
    }
}

TEST_F(ShellWindowsTest, TheBackdropSendsItselfBackAndRestoresTheMainWindow) {
    project.page("1", {formRecord("Page one")});
    project.dataFile("desk_c1.bmp", "");
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(project.folder() + "/Data/desk_c1.bmp", "BMP"));
    project.build();
    window.Load();
    BackdropWindow& backdrop = window.backdropWindow();
    // The picture is 30 pixels wide, so 450 twips are expected, and it is set although the
    // backdrop is still hidden.
    EXPECT_EQ(backdrop.picture->Width(), 30 * 15) << "the start gives the backdrop its picture";
    EXPECT_FALSE(backdrop.isVisible());

    backdrop.setTitle("Welcome");
    EXPECT_EQ(backdrop.titleShadow->Caption(), "Welcome");
    EXPECT_EQ(backdrop.titleShadow->Left() - backdrop.title->Left(), 50);
    EXPECT_EQ(backdrop.titleShadow->Top() - backdrop.title->Top(), 50);

    window.windowStateCode.setText("5");
    window.setWindowState(2);
    backdrop.Form_MouseMove(0, 0, 100, 100);
    EXPECT_EQ(window.WindowState(), 0);
    // The state is set to 2 again because the move over the form has already put it back to 0;
    // without this the check on the title would pass without the title doing anything.
    window.setWindowState(2);
    backdrop.title->raiseMouseMove(0, 0, 10, 10);
    EXPECT_EQ(window.WindowState(), 0);

    // Back from the notification area: the backdrop in use comes back with the main window.
    window.Hide();
    // Both windows are hidden first, so their being visible afterwards can come only from the call
    // that follows.
    backdrop.Hide();
    window.Form_MouseMove(0, 0, 7755, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(backdrop.isVisible());
}

TEST_F(ShellWindowsTest, TheAboutWindowClosesWithItsButton) {
    openOnePage();
    window.showAboutWindow();
    AboutWindow& about = window.aboutWindow();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.Caption(), "About");
    EXPECT_EQ(about.okButton->Caption(), "OK");
    click(*about.okButton);
    EXPECT_FALSE(about.isVisible());
}
