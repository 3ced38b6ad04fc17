// A click and keys the user makes while a page change builds a page of another size and place:
// the window still stands where the page left stood, and takes its place once the page is
// built. The click reaches what the page asked for has under the screen point it was made at,
// never the object that lies where that point fell on the window as it stood before; the keys
// follow it.

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "shell/MainWindow.h"
#include "support/MediaFixtures.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/DeferredInput.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Enough objects that the page asked for takes several turns of the events to build.
constexpr int kLabels = 10000;
constexpr QSize kHub(600, 400);
constexpr QSize kAsked(400, 300);
constexpr QRect kHubHotSpot(40, 340, 100, 20);
// The page asked for has two answer boxes: "A", and "B" where the screen point of "A" lies on
// the window while it stands where the hub, centred as every borderless page, stood.
constexpr QPoint kShift((kHub.width() - kAsked.width()) / 2, (kHub.height() - kAsked.height()) / 2);
constexpr QRect kBoxA(60, 60, 120, 24);
constexpr QRect kBoxB = kBoxA.translated(kShift);

QString twips(int pixels) {
    return QString::number(pixels * 15);
}

// A box that runs `script` on Enter when "ok" is typed in it.
QString answerBox(int index, QRect at, const QString& script) {
    return record({"txt", QString::number(index), "", twips(at.x()), twips(at.y()),
                   twips(at.height()), twips(at.width()), script, "ok", "", "16777215", "1",
                   "0**qk**0", "9**qk**Arial**qk**False**qk**0**qk**0"});
}

QString count(const QString& variable) {
    return "ver***Sepa***" + variable + "***Sepa***=++";
}

struct Row {
    const char* name;
    // The page the hub's hot spot goes to: the page asked for, or a page whose opening actions
    // go on to it.
    const char* first;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    {"ThePageAskedFor", "Asked"},
    {"ThroughAPagePassedOver", "Between"},
};

class InputDuringPageMoveWithManager : public ManagedPageTest,
                                       public ::testing::WithParamInterface<Row> {
  protected:
    // Where a borderless page of that size stands: centred on the screen.
    static QPoint centred(QSize size) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return screen.center() + QPoint(1, 1) - QPoint(size.width() / 2, size.height() / 2);
    }

    MainWindow window;
};

} // namespace

class InputDuringPageMoveUnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(InputDuringPageMoveUnderWindowManager, Runs) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("Rows/InputDuringPageMoveWithManager.*", {}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Managers, InputDuringPageMoveUnderWindowManager,
                         ::testing::ValuesIn(everyWindowManager()),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return windowManagerCaseName(info.param);
                         });

TEST_P(InputDuringPageMoveWithManager, AClickAndKeysReachWhatIsUnderTheScreenPoint) {
    const Row& row = GetParam();
    SCOPED_TRACE("under " + runningWindowManager().toStdString());
    project.dataFile("Variable.ver", "answeredA#ver#0\r\nansweredB#ver#0\r\n");
    project.page("1", {colouredPage("Hub", kRed, "0", "0", kHub),
                       record({"obj2", "1", "Go", twips(kHubHotSpot.x()), twips(kHubHotSpot.y()),
                               twips(kHubHotSpot.height()), twips(kHubHotSpot.width()),
                               "jump***Sepa***" + QString(row.first), "1", "", "65535", "0",
                               "0**qk**0", ""})});
    project.page("2", {colouredPage("Between", kBlue, "0", "0", kHub),
                       openingRecord("jump***Sepa***Asked")});
    QStringList asked{colouredPage("Asked", kYellow, "0", "0", kAsked), openingRecord(""),
                      answerBox(1, kBoxA, count("answeredA")),
                      answerBox(2, kBoxB, count("answeredB"))};
    for (int i = 1; i <= kLabels; ++i)
        asked << record(
            {"obj2", QString::number(i), "", twips(360), twips(280), twips(10), twips(20)});
    project.page("42", asked);
    project.dataFile("pageslist.pge",
                     "Hub*#qk#*xxxx1\r\nBetween*#qk#*xxxx2\r\nAsked*#qk#*xxxx42\r\n");
    project.build();

    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil(
        [&] {
            return window.firstPageOpened.Text() == "1" && window.showsAsAsked() &&
                   managedState(window) == 1 && placedGeometry(window).topLeft() == centred(kHub);
        },
        kDisplayWaitMs))
        << "the hub stands at " << rectText(placedGeometry(window));

    // Once the page asked for has some of its objects, the user clicks where its box "A" will
    // stand, and types the answer.
    const QPoint boxOnScreen = centred(kAsked) + kBoxA.center();
    bool sentDuringTheBuild = false;
    // Where the server had the window as the click was sent, and once the keys were.
    QRect placedAtTheClick;
    QRect placedAfterTheKeys;
    QTimer during;
    during.setInterval(1);
    QObject::connect(&during, &QTimer::timeout, [&] {
        const int made = window.labels.count() - 1;
        if (window.pageNumber.Text() != "42" || made < 100 || made >= kLabels) return;
        during.stop();
        placedAtTheClick = placedGeometry(window);
        clickScreen(boxOnScreen, 1);
        pressKeys({"o", "k", "Return"});
        placedAfterTheKeys = placedGeometry(window);
        sentDuringTheBuild = window.labels.count() - 1 < kLabels;
    });
    during.start();
    clickScreen(centred(kHub) + kHubHotSpot.center(), 1);

    ASSERT_TRUE(waitUntil([&] { return window.Caption() == "Asked" && !during.isActive(); },
                          kDisplayWaitMs))
        << "on " << window.Caption().toStdString();
    ASSERT_TRUE(sentDuringTheBuild) << "the build let events run before its last label";
    // The input was made while the window still stood where the hub stood, as it does until the
    // page asked for is built: a window that had taken its new place first would take the click
    // in box "A" whatever became of input made during a page change, and the case would show
    // nothing.
    const QRect hub(centred(kHub), kHub);
    ASSERT_TRUE(placedAtTheClick == hub)
        << "the window had left the hub's place " << rectText(hub)
        << " before the page was built: " << rectText(placedAtTheClick);
    ASSERT_TRUE(placedAfterTheKeys == hub)
        << "the window left the hub's place " << rectText(hub)
        << " while the input was made: " << rectText(placedAfterTheKeys);
    const auto answered = [&](const char* name) {
        return window.variables.valueOf(name).value_or("");
    };
    EXPECT_TRUE(
        waitUntil([&] { return answered("answeredA") != "0" || answered("answeredB") != "0"; },
                  kDisplayWaitMs))
        << "nothing answered; input waiting " << DeferredInput::waiting();
    EXPECT_EQ(placedGeometry(window).topLeft(), centred(kAsked)) << "the page asked for stands";
    EXPECT_EQ(answered("answeredA"), "1") << "the box under the click took it";
    EXPECT_EQ(answered("answeredB"), "0")
        << "the box where the click lay on the window as it stood at the hub's place";
}

INSTANTIATE_TEST_SUITE_P(Rows, InputDuringPageMoveWithManager, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });
