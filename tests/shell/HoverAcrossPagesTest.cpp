// Three pages carry the same objects: a label whose click goes to the next page, and a push
// button, a candy button, a tile and an alpha picture whose hover goes to the next page. A hover
// must work on every page, whichever way the page was reached: the hover state of each object
// belongs to the objects of the page shown, not to those of a page left.

#include "shell/MainWindow.h"

#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "support/MediaFixtures.h"
#include "support/ui/WindowManagerRun.h"

#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

const QString kFont = "9**qk**Arial**qk**False**qk**False**qk**False**qk**0";

QString hoverTo(int page) {
    return "*#Over#*jump***Sepa***P" + QString::number(page);
}

// Page n of three; every object leads to the page after it, page 3 back to page 1.
QStringList pageRecords(int page) {
    const int next = page % 3 + 1;
    const QString to = "P" + QString::number(next);
    return {
        record({"Form", "Page " + QString::number(page), "16777215**qk**255", "0", "0", "6000",
                "9000", "", "", "0", "", "0", "0"}),
        record({"obj2", "1", "Next", "300", "300", "450", "1500", "jump***Sepa***" + to, "1", "",
                "16777215", "0", "0**qk**0", ""}),
        record({"obj1", "1", "Push", "300", "1200", "450", "1500", hoverTo(next), "14737632", "3",
                kFont, "", "", "0"}),
        record({"MacBT", "1", "Candy", "300", "2100", "450", "1500", hoverTo(next), "16777215", "0",
                kFont, "", "", "0"}),
        record({"metrodes1", "1", "0", "300", "3000", "1575", "2400", hoverTo(next), "0", "",
                "16711680", "16777215", "1", "0**qk**0**qk**0"}),
        record({"Aap", "1", "", "4500", "300", "900", "900", "False", "", "NULL", "", "",
                hoverTo(next), "0"}),
    };
}

QImage square(QColor colour) {
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

void makeDisc(PageProject& project) {
    addSounds(project);
    project.dataFile("pageslist.pge", "P1*#qk#*xxxx1\r\nP2*#qk#*xxxx2\r\nP3*#qk#*xxxx3\r\n");
    for (int page = 1; page <= 3; ++page) {
        project.page(QString::number(page), pageRecords(page));
        project.memberImage(QString::number(page) + "aap1.pic", square(Qt::red));
    }
    project.build();
}

struct Hovered {
    const char* name;
    std::function<QWidget*(MainWindow&)> object;
};

const Hovered kObjects[] = {
    {"push button", [](MainWindow& w) -> QWidget* { return w.pushButtons(1); }},
    {"candy button", [](MainWindow& w) -> QWidget* { return w.candyButtons(1); }},
    {"tile", [](MainWindow& w) -> QWidget* { return w.tiles(1); }},
    {"alpha picture", [](MainWindow& w) -> QWidget* { return w.alphaPictures(1); }},
};

// Where a point of a page object lies in the main window.
QPoint inWindow(MainWindow& window, QWidget& object) {
    return object.mapTo(&window, object.rect().center());
}

QString shownPage(const MainWindow& window) {
    return window.pageNumber.Text();
}

} // namespace

// The pointer moves through the window system's queue of the offscreen display, as it does on a
// real one: enter and leave events and mouse moves go to the widget under the pointer.
TEST(HoverAcrossPagesTest, EachObjectsHoverChangesThePageOnEveryPage) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    makeDisc(project);
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.isVisible(); }));
    QWindow& handle = *window.windowHandle();
    const QPoint bare(window.width() - 5, window.height() - 5);
    for (const Hovered& kind : kObjects) {
        SCOPED_TRACE(kind.name);
        // To the next page by the label's click, then round the three pages by hovers.
        const QString first = shownPage(window);
        const QPoint onLabel = inWindow(window, *window.labels(1));
        QTest::mouseMove(&handle, onLabel);
        QTest::mouseClick(&handle, Qt::LeftButton, Qt::NoModifier, onLabel);
        ASSERT_NE(shownPage(window), first);
        for (int hover = 0; hover < 3; ++hover) {
            const QString before = shownPage(window);
            QWidget* object = kind.object(window);
            ASSERT_NE(object, nullptr);
            QTest::mouseMove(&handle, bare);
            QTest::mouseMove(&handle, inWindow(window, *object));
            EXPECT_TRUE(waitUntil([&] { return shownPage(window) != before; }))
                << "hover on page " << before.toStdString();
        }
        QTest::mouseMove(&handle, bare);
    }
}

// The page's tiles show while its later records are read, and the pointer may move onto the new
// page's tile then. The move waits for the page to show, and then runs the tile's hover.
TEST(HoverAcrossPagesTest, AHoverBegunWhileThePageWasBuiltRunsOnceThePageShows) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    makeDisc(project);
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.isVisible(); }));
    QWindow& handle = *window.windowHandle();
    const QPoint onLabel = inWindow(window, *window.labels(1));
    const QPoint onTile = inWindow(window, *window.tiles(1));
    QTest::mouseMove(&handle, onLabel);
    QTest::mousePress(&handle, Qt::LeftButton, Qt::NoModifier, onLabel);
    // Runs inside the click's page build, when the records let pending events run.
    bool movedDuringBuild = false;
    QTimer::singleShot(0, &window, [&] {
        movedDuringBuild = shownPage(window) == "2";
        QTest::mouseMove(&handle, onTile);
    });
    QTest::mouseRelease(&handle, Qt::LeftButton, Qt::NoModifier, onLabel);
    ASSERT_TRUE(waitUntil([&] { return movedDuringBuild; }));
    EXPECT_TRUE(waitUntil([&] { return shownPage(window) == "3"; }));
}

namespace {

// The same run with the real pointer on a display with a window manager.
class HoverAcrossPagesWithManager : public ManagedPageTest {
  protected:
    static void pointerTo(MainWindow& window, QPoint local) {
        const QPoint at = window.mapToGlobal(local);
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is missing: run scripts/setup";
        ASSERT_EQ(QProcess::execute(
                      xdotool, {"mousemove", QString::number(at.x()), QString::number(at.y())}),
                  0);
    }
    static void clickPointer() {
        ASSERT_EQ(QProcess::execute(QStandardPaths::findExecutable("xdotool"), {"click", "1"}), 0);
    }
};

} // namespace

TEST(HoverAcrossPagesUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("HoverAcrossPagesWithManager.*");
}

TEST_F(HoverAcrossPagesWithManager, EachObjectsHoverChangesThePageOnEveryPage) {
    makeDisc(project);
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil(
        [&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000));
    settle(200);
    const QPoint bare(window.width() - 5, window.height() - 5);
    for (const Hovered& kind : kObjects) {
        SCOPED_TRACE(kind.name);
        const QString first = shownPage(window);
        QPointer<QWidget> label = window.labels(1);
        ASSERT_FALSE(label.isNull());
        pointerTo(window, inWindow(window, *label));
        ASSERT_TRUE(waitUntil([&] { return label && label->underMouse(); }));
        clickPointer();
        ASSERT_TRUE(waitUntil([&] { return shownPage(window) != first; }));
        for (int hover = 0; hover < 3; ++hover) {
            const QString before = shownPage(window);
            pointerTo(window, bare);
            settle(300);
            QPointer<QWidget> object = kind.object(window);
            ASSERT_FALSE(object.isNull());
            pointerTo(window, inWindow(window, *object));
            EXPECT_TRUE(waitUntil([&] { return shownPage(window) != before; }))
                << "hover on page " << before.toStdString();
        }
        pointerTo(window, bare);
        settle(300);
    }
}
