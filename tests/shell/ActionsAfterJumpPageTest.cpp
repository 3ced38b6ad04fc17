// The actions that follow a navigation among a page's opening actions run once the page asked for
// is built and its own opening actions ran, on that page: what the user sees on the screen after
// a click that leads to such a page.

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "shell/MainWindow.h"
#include "support/MediaFixtures.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/WidgetPlatformServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr QSize kPage(400, 300);
constexpr QRect kStartHotSpot(40, 250, 100, 20);
// Where page 12's label stands, in pixels of the client area.
constexpr QRect kNote(40, 40, 320, 60);
constexpr int kGreenBack = 0x00FF00;
constexpr int kBlueBack = 0xFF0000;

QString action(const QStringList& fields) {
    return fields.join("***Sepa***");
}

QString jump(const QString& name) {
    return action({"jump", name});
}

QString setColour(int colour) {
    return action({"ver", "bgc", "=#newvalue#" + QString::number(colour) + "**qk**255"});
}

// The records of a borderless page of one colour, with its opening actions; a page always has
// them, so that none keeps those of the page before it.
QStringList pageRecords(const QString& caption, const QString& colour, const QString& opens) {
    return {record({"Form", caption, colour, "0", "0", QString::number(kPage.height() * 15),
                    QString::number(kPage.width() * 15), "", "", "0", "", "0", "0"}),
            openingRecord(opens)};
}

QString colourText(int colour) {
    return QString::number(colour) + "**qk**255";
}

struct Row {
    const char* name;
    // The opening actions of the page the start page's hot spot goes to.
    QStringList opens;
    // The page the change ends on, and the colour it shows in.
    const char* target;
    int colour;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    // Page 3 takes its colour from the variable as it is built.
    {"ASettingAfterTheJumpComesAfterThePage",
     {setColour(kGreenBack), jump("Three"), setColour(kBlueBack)},
     "Three",
     kGreenBack},
    // Page 3 counts its visits in its opening actions.
    {"TwoJumpsBuildBothPages", {jump("Three"), jump("Six")}, "Six", kCyan},
    {"AMessageBoxAfterTheJumpShowsOverThePage",
     {jump("Six"), action({"MessageBox", "Six**msg**Welcome**msg**i"})},
     "Six",
     kCyan},
    {"ALabelFilledAfterTheJumpShowsItsText",
     {jump("Twelve"), action({"loadlbl", "Note", "Filled by the page before"})},
     "Twelve",
     kYellow},
};

// Message boxes shown for real; while one is up, `whileUp` is asked until it holds or the wait
// ends, and then the box is answered.
class BoxServices : public RecordingServices {
  public:
    int messageBox(const QString& prompt, int style, const QString& title) override {
        RecordingServices::messageBox(prompt, style, title);
        QTimer look;
        look.setInterval(50);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) return;
            // With room for a frame the window manager has not reported yet.
            const bool seen = whileUp && whileUp(box->frameGeometry().adjusted(-40, -40, 40, 40));
            if (seen || waited.elapsed() > kDisplayWaitMs) {
                seenWhileUp = seen;
                box->close();
            }
        });
        look.start();
        return WidgetPlatformServices().messageBox(prompt, style, title);
    }

    std::function<bool(const QRect& box)> whileUp;
    bool seenWhileUp = false;
};

class ActionsAfterJumpWithManager : public ::testing::TestWithParam<Row> {
  protected:
    void SetUp() override {
        if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    }

    // How many points of the grid over the window's client area are not in the colour; the
    // box's area is left out.
    int otherPoints(int colour, const QRect& except = QRect()) {
        return pointsNotInColour(grabScreen(), placedGeometry(window), colour, except);
    }

    // The dark points of page 12's label on the screen: its text.
    int darkPointsOfTheNote() {
        const QImage screen = grabScreen();
        const QRect note = kNote.translated(placedGeometry(window).topLeft());
        int dark = 0;
        for (int y = note.top(); y <= note.bottom(); ++y) {
            for (int x = note.left(); x <= note.right(); ++x) {
                if (screen.valid(x, y) && qGray(screen.pixel(x, y)) < 96) ++dark;
            }
        }
        return dark;
    }

    BoxServices services;
    ScopedServices installed{services};
    PageProject project;
    MainWindow window;
};

} // namespace

TEST(ActionsAfterJumpUnderWindowManager, Runs) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("Rows/ActionsAfterJumpWithManager.*");
}

TEST_P(ActionsAfterJumpWithManager, RunOnThePageAskedFor) {
    const Row& row = GetParam();
    project.dataFile("Variable.ver",
                     "bgc#ver#" + colourText(kRed).toLatin1() + "\r\nvisits3#ver#0\r\n");
    QStringList start = pageRecords("Start", colourText(kRed), "");
    start << record({"obj2", "1", "Go", QString::number(kStartHotSpot.x() * 15),
                     QString::number(kStartHotSpot.y() * 15),
                     QString::number(kStartHotSpot.height() * 15),
                     QString::number(kStartHotSpot.width() * 15), jump("Opener"), "1", "", "65535",
                     "0", "0**qk**0", ""});
    project.page("1", start);
    project.page("2", pageRecords("Opener", colourText(kOrange), row.opens.join("***code***")));
    project.page("3",
                 pageRecords("Three", "{var}bgc", action({"ver", "visits3", "=++#newvalue#"})));
    project.page("6", pageRecords("Six", colourText(kCyan), ""));
    QStringList twelve = pageRecords("Twelve", colourText(kYellow), "");
    twelve << record({"obj2", "1", "", QString::number(kNote.x() * 15),
                      QString::number(kNote.y() * 15), QString::number(kNote.height() * 15),
                      QString::number(kNote.width() * 15), "", "1", "", QString::number(kWhite),
                      "3", "0**qk**0", "20**qk**DejaVu Sans"});
    project.page("12", twelve);
    project.member("name.nme", "12#lbl#1#Note\r\n");
    project.dataFile("pageslist.pge", "Start*#qk#*xxxx1\r\nOpener*#qk#*xxxx2\r\n"
                                      "Three*#qk#*xxxx3\r\nSix*#qk#*xxxx6\r\n"
                                      "Twelve*#qk#*xxxx12\r\n");
    project.build();
    // While the box is up, the page asked for shows under it.
    services.whileUp = [&](const QRect& box) {
        return window.Caption() == row.target && otherPoints(row.colour, box) == 0;
    };

    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil(
        [&] {
            return window.firstPageOpened.Text() == "1" && window.showsAsAsked() &&
                   managedState(window) == 1 && otherPoints(kRed, kStartHotSpot) == 0;
        },
        kDisplayWaitMs));
    clickScreen(placedGeometry(window).topLeft() + kStartHotSpot.center(), 1);

    ASSERT_TRUE(waitUntil([&] { return window.Caption() == row.target; }, kDisplayWaitMs))
        << "on " << window.Caption().toStdString();
    // Page 12's label is white.
    const auto pageColourMissing = [&] {
        return otherPoints(row.colour, kNote.translated(placedGeometry(window).topLeft()));
    };
    EXPECT_TRUE(waitUntil([&] { return pageColourMissing() == 0; }, kDisplayWaitMs))
        << "the page shows in its colour; points in another " << pageColourMissing();
    const QString name = row.name;
    if (name.startsWith("TwoJumps")) {
        EXPECT_EQ(window.variables.valueOf("visits3"), "1") << "page 3 was built on the way";
    }
    if (name.startsWith("AMessageBox")) {
        ASSERT_EQ(services.titles(), QStringList{"Six"});
        EXPECT_TRUE(services.seenWhileUp) << "the box showed over another page";
    }
    if (name.startsWith("ALabel")) {
        EXPECT_TRUE(waitUntil([&] { return darkPointsOfTheNote() > 50; }, kDisplayWaitMs))
            << "dark points of the label: " << darkPointsOfTheNote();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ActionsAfterJumpWithManager, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });
