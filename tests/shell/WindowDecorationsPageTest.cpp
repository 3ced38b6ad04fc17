#include "ShellProject.h"
#include "runtime/WindowDecorations.h"
#include "shell/MainWindow.h"
#include "support/RecordingServices.h"
#include "windows/DropShadow.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QWindow>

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
    project.member("TbRsG.tib", kTitleBarSkin);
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

// A page of many objects on a disc with a title bar: the band's native window is a window of its
// own beside the main window, and every page object stays drawn inside the main window, on the
// page shown with the band and on the pages changed to after it.
TEST_F(WindowDecorationsPageTest, TheTitleBarLeavesEveryPageObjectInsideTheMainWindow) {
    project.member("TbRsG.tib", kTitleBarSkin);
    project.page("1", {formRecord("Light"), labelRecord(1, "")});
    QStringList heavy{formRecord("Heavy")};
    for (int i = 1; i <= 87; ++i)
        heavy << labelRecord(i, "") << imageRecord(i, "") << optionRecord(i, "");
    project.page("2", heavy);
    load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    TitleBarWindow* bar = decorations().titleBarWindow();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    window.pageNumber.setText(QStringLiteral("2"));
    QApplication::processEvents();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_EQ(window.windowTitle(), QStringLiteral("Heavy"));
    EXPECT_NE(bar->internalWinId(), WId(0));

    int objects = 0;
    QStringList native;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->window() != &window) continue;
        ++objects;
        if (child->internalWinId() != 0 || child->testAttribute(Qt::WA_NativeWindow))
            native << child->metaObject()->className();
    }
    EXPECT_GE(objects, 261);
    EXPECT_TRUE(native.isEmpty()) << native.size() << " of " << objects
                                  << " widgets inside the main window have a native window: "
                                  << native.mid(0, 5).join(QStringLiteral(", ")).toStdString();
    // A native window inside another is a child window; the program's windows are top-level
    // ones alone.
    QStringList inner;
    for (QWindow* each : QGuiApplication::allWindows())
        if (each->parent() != nullptr) inner << each->objectName();
    EXPECT_TRUE(inner.isEmpty()) << inner.size() << " windows inside others";
}

} // namespace
