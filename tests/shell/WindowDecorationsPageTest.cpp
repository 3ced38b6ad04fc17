#include "ShellProject.h"
#include "runtime/WindowDecorations.h"
#include "shell/MainWindow.h"
#include "support/RecordingServices.h"
#include "windows/DropShadow.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarWindow.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A page whose window record gives the drop shadow a depth, an opacity and a colour.
QString shadowFormRecord(const QString& depth) {
    return record({"Form", "Decorated", "16777215**qk**255**qk**" + depth + "**qk**140**qk**0", "0",
                   "0", "3000", "4500", "", "", "0", "", "0", "0"});
}

class WindowDecorationsPageTest : public ::testing::Test {
  protected:
    WindowDecorationsPageTest() : installed(services) {}
    ~WindowDecorationsPageTest() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != &window) widget->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void load() {
        project.build();
        window.Load();
        QApplication::processEvents();
    }
    WindowDecorations& decorations() { return WindowDecorations::of(window); }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
};

TEST_F(WindowDecorationsPageTest, AProjectWithASkinShowsItsTitleBarAboveTheWindowAndFramesIt) {
    // Style 0 from black to black, red frame colour (field 21).
    project.member("TbRsG.tib",
                   "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,False,True,False,"
                   "False,255\r\n");
    project.page("1", {shadowFormRecord("0"), labelRecord(1, "")});
    load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    EXPECT_TRUE(window.hasTitleBar());
    TitleBarWindow* bar = decorations().titleBarWindow();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    const QRect outer = window.frameGeometry();
    EXPECT_EQ(bar->geometry(),
              QRect(outer.left(), outer.top() - bar->height(), outer.width(), bar->height()));
    EXPECT_EQ(bar->bar().look().Style, 0);
    EXPECT_EQ(bar->bar().look().Caption, window.windowTitle());
    // The band is drawn black from the skin's gradient, away from caption and buttons.
    const QImage drawn = bar->bar().grab().toImage();
    EXPECT_EQ(drawn.pixelColor(bar->width() / 2, bar->height() - 3), QColor(0, 0, 0));
    EXPECT_TRUE(window.titleBarFrame().isVisible());
    EXPECT_EQ(window.titleBarFrame().BorderColor(), 255);

    // Minimised by the band and restored: the title bar shows again.
    emit bar->bar().minimiseClicked();
    EXPECT_FALSE(bar->isVisible());
    window.showNormal();
    window.resize(window.width() + 10, window.height());
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(WindowDecorationsPageTest, WithoutASkinTheTitleBarWindowIsMadeHiddenAndNeverShown) {
    project.page("1", {shadowFormRecord("0")});
    project.page("2", {formRecord("Second")});
    load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    EXPECT_FALSE(window.hasTitleBar());
    // Page builds leave it unmade until something asks for it, which then gets the caption of
    // the first page, as if it had been made then.
    window.pageNumber.setText(QStringLiteral("2"));
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Second"));
    EXPECT_EQ(window.findChild<TitleBarWindow*>(), nullptr);
    TitleBarWindow* bar = decorations().titleBarWindow();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->bar().look().Caption, QStringLiteral("Decorated"));
    EXPECT_FALSE(bar->isVisible());
    window.resize(window.width() + 10, window.height());
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(window.titleBarFrame().isVisible());
}

TEST_F(WindowDecorationsPageTest, APageThatAsksForAShadowGetsShadowPanesBesideTheWindow) {
    project.page("1", {shadowFormRecord("7")});
    project.page("2", {shadowFormRecord("0")});
    load();
    DropShadow* shadow = decorations().shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Depth(), 7);
    EXPECT_EQ(shadow->Transparency(), 140);
    EXPECT_EQ(shadow->Color(), 0);
    ASSERT_NE(shadow->rightPane(), nullptr);
    EXPECT_TRUE(shadow->rightPane()->isVisible());
    const QRect outer = window.frameGeometry();
    EXPECT_EQ(shadow->rightPane()->geometry(), DropShadow::rightGeometry(outer, 7));
    EXPECT_EQ(shadow->bottomPane()->geometry(), DropShadow::bottomGeometry(outer, 7));

    window.pageNumber.setText(QStringLiteral("2"));
    QApplication::processEvents();
    EXPECT_EQ(shadow->Depth(), 0);
    EXPECT_FALSE(shadow->rightPane()->isVisible());
    EXPECT_FALSE(shadow->bottomPane()->isVisible());
}

} // namespace
