#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/Twips.h"

#include "support/MediaFixtures.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

// A size far beyond any screen is held to what a window can have before anything is drawn.
TEST(WindowGeometry, HugeSizesAreClampedBeforeAnythingIsAllocated) {
    Form form;
    form.setBorderStyle(0);
    form.Move(0, 0, 2147483647.0f, 4500);
    EXPECT_EQ(form.width(), Twips::kMaxSide);
    EXPECT_EQ(form.height(), 300);
    form.setHeight(1e30f);
    EXPECT_EQ(form.height(), Twips::kMaxSide);

    auto* label = new Label(&form);
    label->Move(0, 0, 2147483647.0f, 1e30f);
    EXPECT_EQ(label->size(), QSize(Twips::kMaxSide, Twips::kMaxSide));
    EXPECT_EQ(label->Width(), 2147483647.0f) << "the property keeps what was set";
}

// The window-manager cases run in a second copy of this program under openbox.
TEST(WindowGeometryUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("WindowGeometryWithManager.*");
}

// A borderless or fixed-border window maximises to the whole screen, and comes back to its own
// size, held there again.
TEST(WindowGeometryWithManager, FixedWindowsMaximiseAndComeBack) {
    if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (int style : {0, 1, 3}) {
        SCOPED_TRACE(style);
        Form form;
        form.resize(300, 200);
        form.setBorderStyle(int16_t(style));
        form.show();
        ASSERT_TRUE(waitManaged(form));
        form.setWindowState(2);
        EXPECT_TRUE(waitUntil([&] { return form.frameGeometry().width() >= screen.width() - 2; },
                              kDisplayWaitMs))
            << form.frameGeometry().width() << " of " << screen.width();
        form.setWindowState(0);
        // The hints come back once the window manager has returned the window.
        EXPECT_TRUE(waitUntil(
            [&] { return form.size() == QSize(300, 200) && form.maximumSize() == QSize(300, 200); },
            kDisplayWaitMs))
            << form.width() << "x" << form.height();
        EXPECT_EQ(form.maximumSize(), QSize(300, 200)) << "held at its size again";
    }
}
