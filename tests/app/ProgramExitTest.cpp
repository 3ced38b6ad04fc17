// The program as a user starts it: the runtime's executable beside a disc's archive, on a display
// with a window manager. "end" closes every window and the process ends with them, even while
// worker threads still have pictures to decode.

#include "DiscRuntime.h"
#include "support/TestSupport.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/PageProject.h"
#include "support/ui/WindowManagerRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

constexpr int kGalleryFiles = 3000;

class ProgramExitOnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    }
};

// A picture that takes its decoder a while: noise, which PNG cannot pack.
QByteArray slowPicture() {
    QImage image(2000, 2000, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return encodedImage(image, "PNG");
}

// A disc whose only page shows a picture, a gallery of many large pictures, which are still being
// made into thumbnails when "end" is clicked, and a label over the rest of the window that runs
// "end".
void writeDisc(PageProject& project, bool closingPicture) {
    project.page(
        "1",
        {record({"Form", "Exit test", "16777215**qk**255**qk**0**qk**0**qk**0", "0", "0", "6000",
                 "9000", "0", "0", "0", "", "0", "0", ""}),
         record({"thumb", "1", "Data\\Gallery", "4650", "600", "3000", "4050", "DejaVu Sans",
                 "False", "8**qk**0", "16777215**qk**1", "4210752**qk**16764057", "2", ""}),
         record({"Image", "1", "", "4650", "3900", "600", "600", "True", "", "", "", "True", ""}),
         record({"obj2", "1", "End", "0", "0", "6000", "4500", "end", "1", "", "16777215", "1",
                 "0**qk**0", "12**qk**DejaVu Sans**qk**False**qk**0"})});
    // A picture of the page in a format the platform's readers decode, as most pages have.
    QImage photo(40, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    project.memberImage("1p1.pic", photo, "JPG");
    project.build();
    static const QByteArray picture = slowPicture();
    project.dataFile("Gallery/p0.png", picture);
    const QString gallery = project.folder() + "/Data/Gallery/";
    for (int i = 1; i < kGalleryFiles; ++i)
        ASSERT_TRUE(QFile::link(gallery + "p0.png", gallery + QStringLiteral("p%1.png").arg(i)));
    if (closingPicture) {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        project.dataImage("cr.pic", picture, "PNG");
    }
    ASSERT_TRUE(placeRuntime(project.folder()));
}

} // namespace

TEST(ProgramExitUnderWindowManager, RunsTheProgramCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("ProgramExitOnDisplay.*");
}

// "end" on the page: without a closing picture the process ends as soon as the windows have gone;
// with one it shows for two seconds first. It used to wait for every thumbnail still queued
// (or crash in the teardown of a library the workers were still using).
TEST_F(ProgramExitOnDisplay, EndsTheProcessWithItsWindows) {
    struct Case {
        const char* name;
        bool closingPicture;
        qint64 boundMs; // far below the time the queued pictures take
    };
    const Case cases[] = {{"without a closing picture", false, 5000},
                          {"with a closing picture", true, 2000 + 5000}};
    const QString xdotool = desktopTool("xdotool");
    ASSERT_FALSE(xdotool.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder runtimeDir;
        PageProject project;
        writeDisc(project, c.closingPicture);
        if (HasFatalFailure()) return;

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(project.folder());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(project.folder() + "/korvane", {});
        ASSERT_TRUE(program.waitForStarted(30000));

        // The program's page is on the screen (the search waits for it), and its label is clicked.
        const QString window = waitProgramWindow(program.processId(), "Exit test", 30000);
        if (window.isEmpty()) {
            program.kill();
            program.waitForFinished(10000);
            FAIL() << "the page never showed";
        }
        EXPECT_EQ(
            QProcess::execute(xdotool, {"mousemove", "--window", window, "40", "40", "click", "1"}),
            0);
        QElapsedTimer sinceEnd;
        sinceEnd.start();
        const bool ended = program.waitForFinished(40000);
        const qint64 took = sinceEnd.elapsed();
        if (!ended) {
            program.kill();
            program.waitForFinished(10000);
        }
        ASSERT_TRUE(ended) << "the program did not end within 40 s";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed at its end";
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_LT(took, c.boundMs) << "the process lived on " << took << " ms after the click";
    }
}
