/*
 * Runs the window and desktop commands and checks the requests they make of the services and the
 * host, which record them, along with the window's own size and visibility. Message boxes are
 * answered from a preset answer, so a test sets that before the command that asks. The recorded
 * lists and counters grow through a test, and several checks rely on the totals so far.
 */
#include "ActionFixture.h"

#include "toolkit/TrayIcon.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
class WindowCommandsTest : public ActionFixture {};

} // namespace

TEST_F(WindowCommandsTest, MessageBoxIconLetters) {
    // An empty style means that no box may appear. The letters are matched by case, so "I" shows
    // nothing, and neither does an argument without the third field.
    const struct {
        const char* argument;
        std::optional<int> style;
    } cases[] = {
        {"Title**msg**Text**msg**i", MsgBox::Information},
        {"Title**msg**Text**msg**e", MsgBox::Exclamation},
        {"Title**msg**Text**msg**q", MsgBox::Question},
        {"Title**msg**Text**msg**c", MsgBox::Critical},
        {"Title**msg**Text**msg**n", MsgBox::OkOnly},
        {"Title**msg**Text**msg**I", std::nullopt},
        {"Title**msg**Text", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Emptied for each case so that a single box, at index 0, belongs to the command just run.
        services.boxes.clear();
        run(QStringLiteral("MessageBox***Sepa***") + c.argument);
        if (!c.style) {
            EXPECT_TRUE(services.boxes.empty()) << c.argument;
            continue;
        }
        ASSERT_EQ(services.boxes.size(), 1u) << c.argument;
        EXPECT_EQ(services.boxes[0].style, *c.style) << c.argument;
        EXPECT_EQ(services.boxes[0].title, "Title");
        EXPECT_EQ(services.boxes[0].prompt, "Text");
    }
}

TEST_F(WindowCommandsTest, SizeTakesFirstAndLastFourCharacters) {
    // "0800600" is read as 0800 from the left and 0600 from the right, sharing the fourth
    // character. "300" is shorter than four characters, so it serves whole as both width and
    // height. A part that is empty or no number falls back to 300, as in "abcd0500", which gives
    // 300 by 500.
    const struct {
        const char* argument;
        float width, height; // pixels
    } cases[] = {
        {"08000600", 800, 600}, {"0800600", 800, 600}, // seven digits: the middle one counts twice
        {"300", 300, 300},      {"", 300, 300},        {"abcd0500", 300, 500},
    };
    for (const auto& c : cases) {
        run(QStringLiteral("size***Sepa***") + c.argument);
        // The window measures 15 units to the pixel: a width of 800 reads back as 12000.
        EXPECT_EQ(window.Width(), c.width * 15) << c.argument;
        EXPECT_EQ(window.Height(), c.height * 15) << c.argument;
    }
}

TEST_F(WindowCommandsTest, DesktopAndMachineEffects) {
    run("clip***Sepa***copied");
    // Without an argument the command still writes, replacing the clipboard text with empty text.
    run("clip");
    EXPECT_EQ(services.clipboard, (std::vector<QString>{"copied", ""}));
    run("ontop");
    run("notop***Sepa***ignored");
    EXPECT_EQ(services.onTop, (std::vector<bool>{true, false}));
    run("PNT");
    EXPECT_EQ(services.printed, 1);
    run("shut");
    run("rest");
    EXPECT_EQ(services.power, (std::vector<QString>{"PowerOff", "Reboot"}));
    run("opcd");
    run("clcd");
    run("button");
    EXPECT_EQ(services.tray, (std::vector<bool>{true, false, true}));
    // Checked just before "label", so that the count of one afterwards can only come from that
    // command.
    EXPECT_EQ(host.programEnded, 0);
    run("label");
    EXPECT_EQ(services.tray.back(), true);
    EXPECT_EQ(host.programEnded, 1);
    EXPECT_EQ(host.exitWindowShown, 0) << "no closing window";
}

TEST_F(WindowCommandsTest, QuittingAndTheTray) {
    window.show();
    // The box is answered as soon as it is shown, so the answer has to be set first. With No, the
    // window stays and no closing window appears.
    services.answer = MsgBox::No;
    run("endco***Sepa***Leave?");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].style, MsgBox::YesNo | MsgBox::Question);
    EXPECT_EQ(services.boxes[0].title, "Exit");
    EXPECT_EQ(services.boxes[0].prompt, "Leave?");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(host.exitWindowShown, 0);
    run("endco");
    EXPECT_EQ(services.boxes.size(), 1u) << "no question, no box";
    services.answer = MsgBox::Yes;
    run("endco***Sepa***Leave?");
    EXPECT_FALSE(window.isVisible());
    // One in total, so the bare "endco" above showed no closing window either.
    EXPECT_EQ(host.exitWindowShown, 1);

    // Shown again because the previous quit hid it; otherwise the next visibility check would pass
    // whatever "end" did.
    window.show();
    run("end");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(host.exitWindowShown, 2);

    // Without a notification area (as on the test platform) the window is minimised, never
    // hidden for good.
    window.show();
    run("try");
    if (TrayIcon::notificationAreaAvailable()) {
        EXPECT_FALSE(window.isVisible());
        TrayIcon::RemoveTrayIcon();
    } else {
        // Qt counts a minimised window as visible, so both checks hold together.
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isMinimized());
        EXPECT_EQ(TrayIcon::currentTrayIcon(), nullptr);
    }
}
