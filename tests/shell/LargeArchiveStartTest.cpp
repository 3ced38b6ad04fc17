#include "ShellProject.h"
#include "runtime/WindowDecorations.h"
#include "shell/MainWindow.h"
#include "support/MediaFixtures.h"
#include "support/RecordingServices.h"
#include "windows/TitleBarWindow.h"

#include <QApplication>
#include <QImage>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;
using namespace korvane::test;

namespace {

// A black band with a red frame colour.
const QByteArray kSkin = "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,False,True,"
                         "False,False,255\r\n";

// What the main window held when it first showed on the screen, by the rule the start itself
// uses: the first exposure of its native window, or its first paint while shown. A window that
// opaque children cover whole may get no paint event of its own, so watching paints alone could
// see the state only after the start's next step.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(MainWindow& window) : m_window(window) { window.installEventFilter(this); }

    bool seen = false;
    QStringList membersRead;
    int directoryEntries = -1;
    bool hasTitleBar = false;
    bool frameVisible = false;
    QRect geometry;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seen) return false;
        if (watched == &m_window && event->type() == QEvent::Show) {
            if (QWindow* native = m_window.windowHandle()) native->installEventFilter(this);
        }
        const bool painted =
            watched == &m_window && event->type() == QEvent::Paint && m_window.isVisible();
        const bool exposed = watched == m_window.windowHandle() &&
                             event->type() == QEvent::Expose &&
                             m_window.windowHandle()->isExposed();
        if (painted || exposed) {
            seen = true;
            membersRead = m_window.storage.projectMembers.items();
            directoryEntries = m_window.objectDirectory.ListCount();
            hasTitleBar = m_window.hasTitleBar();
            frameVisible = m_window.titleBarFrame().isVisible();
            geometry = m_window.geometry();
        }
        return false;
    }

  private:
    MainWindow& m_window;
};

class LargeArchiveStartTest : public ::testing::Test {
  protected:
    LargeArchiveStartTest() : installed(services) {}
    ~LargeArchiveStartTest() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != &window) widget->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Page 1 with everything it shows, then page 2; an archive larger than a single read holds
    // fillers after them; the object directory and the title-bar skin come last.
    void build(bool large, bool extras) {
        project.page("1", {formRecord("Cold"), labelRecord(1, "")});
        QImage background(16, 16, QImage::Format_RGB32);
        background.fill(QColor(200, 220, 240));
        project.memberImage("bg1.bmp", background, "BMP");
        project.member("1psnt.xmz", "\"Label1\",\"1\",\"0\"\r\n");
        project.page("2", {formRecord("Second")});
        if (large) {
            for (int i = 0; i < 5; ++i)
                project.member(QStringLiteral("fill%1.bin").arg(i), QByteArray(300 * 1024, 'x'));
        }
        if (extras) {
            project.member("name.nme", "1#lbl#1#Greeting\r\n");
            project.member("TbRsG.tib", kSkin);
        }
        project.build();
    }

    // Loads the first page and holds back its open actions. They run 400 ms after the build
    // whether or not the window has shown, and take the look-ups with them, which on a loaded
    // machine can come before the first paint; these pages have no actions to run.
    void loadWithoutOpenActions() {
        window.Load();
        window.pageOpenTimer.setEnabled(false);
    }

    void expectTitleBarAboveTheWindow() {
        EXPECT_TRUE(window.hasTitleBar());
        TitleBarWindow* bar = WindowDecorations::of(window).titleBarWindow();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        const QRect outer = window.frameGeometry();
        EXPECT_EQ(bar->geometry(),
                  QRect(outer.left(), outer.top() - bar->height(), outer.width(), bar->height()));
        EXPECT_TRUE(window.titleBarFrame().isVisible());
        EXPECT_EQ(window.titleBarFrame().BorderColor(), 255);
    }

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    MainWindow window;
};

TEST_F(LargeArchiveStartTest, TheFirstPageShowsBeforeTheDirectoryAndTitleBarAreLookedFor) {
    build(true, true);
    FirstPaint first(window);
    loadWithoutOpenActions();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil([&] { return first.seen && !window.startAfterFirstPaint.pending(); }));

    // On the screen first: the page, read from the members at the start of the archive only.
    EXPECT_TRUE(first.membersRead.contains("bg1.bmp"));
    EXPECT_FALSE(first.membersRead.contains("fill4.bin"));
    EXPECT_EQ(first.directoryEntries, 0);
    EXPECT_FALSE(first.hasTitleBar);
    EXPECT_FALSE(first.frameVisible);

    // Right after: the directory, and the title bar above the window, which has not moved.
    EXPECT_EQ(window.objectDirectory.items(), QStringList{"1#lbl#1#Greeting"});
    expectTitleBarAboveTheWindow();
    EXPECT_EQ(window.geometry(), first.geometry);
}

TEST_F(LargeArchiveStartTest, WithoutDirectoryOrSkinEveryHeaderIsReadAfterTheFirstPaint) {
    build(true, false);
    FirstPaint first(window);
    loadWithoutOpenActions();
    ASSERT_TRUE(waitUntil([&] { return first.seen && !window.startAfterFirstPaint.pending(); }));
    EXPECT_LT(first.membersRead.size(), 9);
    EXPECT_EQ(window.storage.projectMembers.ListCount(), 9);
    EXPECT_EQ(window.objectDirectory.ListCount(), 0);
    EXPECT_FALSE(window.hasTitleBar());
    EXPECT_FALSE(window.titleBarFrame().isVisible());
}

TEST_F(LargeArchiveStartTest, ASmallArchiveShowsItsTitleBarWithTheFirstPage) {
    build(false, true);
    FirstPaint first(window);
    window.Load();
    EXPECT_FALSE(window.startAfterFirstPaint.pending());
    ASSERT_TRUE(waitUntil([&] { return first.seen; }));
    EXPECT_EQ(first.directoryEntries, 1);
    EXPECT_TRUE(first.hasTitleBar);
    EXPECT_TRUE(first.frameVisible);
    expectTitleBarAboveTheWindow();
}

// The first page's opening actions and a next page may come before the window has painted (an
// intro movie hides it, or the machine is slow): they find the start complete.
TEST_F(LargeArchiveStartTest, WhatComesBeforeTheFirstPaintFindsTheStartComplete) {
    const std::vector<std::pair<const char*, std::function<void(MainWindow&)>>> cases = {
        {"page-open timer", [](MainWindow& w) { w.onPageOpenTimer(); }},
        {"next page", [](MainWindow& w) { w.pageNumber.setText(QStringLiteral("2")); }},
    };
    build(true, true);
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        MainWindow started;
        started.Load();
        ASSERT_TRUE(started.startAfterFirstPaint.pending());
        before(started);
        EXPECT_FALSE(started.startAfterFirstPaint.pending());
        EXPECT_EQ(started.objectDirectory.items(), QStringList{"1#lbl#1#Greeting"});
        EXPECT_TRUE(started.hasTitleBar());
        started.close();
    }
}

} // namespace
