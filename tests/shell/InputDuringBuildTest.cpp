#include "shell/MainWindow.h"

#include "ShellInput.h"
#include "ShellProject.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "toolkit/DeferredInput.h"

#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kLabels = 20000;

// A long page whose first label, at (20, 20) to (120, 40) of the window, writes into the page's
// last label when clicked: a script that finds its object only once the page is built.
class InputDuringBuildTest : public ::testing::Test {
  protected:
    InputDuringBuildTest() : installed(services) {
        addSounds(project);
        QStringList big = {formRecord("Big"),
                           record({"obj2", "1", "Target", "300", "300", "300", "1500",
                                   "loadlbl***Sepa***Last***Sepa***clicked"})};
        for (int i = 2; i <= kLabels; ++i)
            big << record({"obj2", QString::number(i), "L", "3000", "3000", "300", "900"});
        project.page("1", {formRecord("Small"), labelRecord(1, "")});
        project.page("2", big);
        project.member("name.nme", "2#lbl#" + QByteArray::number(kLabels) + "#Last\r\n");
        project.build();
        window.Load();
    }

    // Clicks where the long page's first label is, at the build's first turn of the events.
    void clickAtTheBuildsFirstTurn(std::function<void()> after = {}) {
        QTimer::singleShot(0, &window, [this, after] {
            clickedDuringBuild = window.labels.count() - 1 < kLabels;
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(30, 25));
            if (after) after();
        });
    }

    QString lastCaption() const {
        const Label* last = window.labels(kLabels);
        return last != nullptr ? last->Caption() : QString();
    }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
    bool clickedDuringBuild = false;
};

} // namespace

// A click made while a long page is built waits, and reaches the object the finished page has
// under the pointer: its script runs once the page is built, and finds the page's last object.
// It neither lands on the picture of the old page that covers the window meanwhile, nor runs a
// script of a half-built page.
TEST_F(InputDuringBuildTest, AClickMadeWhileAPageIsBuiltReachesTheFinishedPage) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_NE(window.windowHandle(), nullptr);
    clickAtTheBuildsFirstTurn();
    window.pageNumber.setText("2");
    ASSERT_TRUE(clickedDuringBuild) << "the build let events run before its last label";
    ASSERT_EQ(window.labels.count() - 1, kLabels);
    EXPECT_TRUE(waitUntil([&] { return lastCaption() == "clicked"; }))
        << "the caption is " << lastCaption().toStdString();
    EXPECT_EQ(DeferredInput::waiting(), 0u);
}

// A close request of the window manager made with the click still ends the build and the
// program at the build's next turn; the click waits and then goes nowhere.
TEST_F(InputDuringBuildTest, ACloseWithTheClickStillEndsTheBuild) {
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_NE(window.windowHandle(), nullptr);
    clickAtTheBuildsFirstTurn(
        [this] { QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent); });
    window.pageNumber.setText("2");
    ASSERT_TRUE(clickedDuringBuild);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(services.endedWith, std::vector<int>{0}) << "the exit ends the program";
    EXPECT_LT(window.labels.indices().size(), size_t(kLabels)) << "the build stopped";
    ASSERT_TRUE(waitUntil([] { return DeferredInput::waiting() == 0; }));
    EXPECT_FALSE(soundNames(services).contains("enter")) << "no click ran";
}
