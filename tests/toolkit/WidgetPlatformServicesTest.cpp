/*
 * Drives the widget-based platform services through PlatformServices::current(), as a caller in
 * the program would. A message box blocks its caller until it is answered, so an Answerer is armed
 * first; its timer fires inside the box's own event loop, notes how the box looks and clicks the
 * default button. Only then does messageBox return and the test compare what was noted.
 */
#include "toolkit/WidgetPlatformServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The installed services are shared by the whole program, so each test puts them in place and
// takes them out again; otherwise they would stay on for tests that run later.
class WidgetPlatformServicesTest : public ::testing::Test {
  protected:
    WidgetPlatformServicesTest() { WidgetPlatformServices::install(); }
    ~WidgetPlatformServicesTest() override { PlatformServices::install(nullptr); }
};

// Answers the message box that is about to open with its default button, and reports how it
// looked.
struct Answerer {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    int width = 0;
    // Call this before messageBox, which returns only after an answer. The timer keeps a pointer
    // to this object, so the object must live until the box has closed.
    void arm() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The box is read before the click, because the click closes it and lets messageBox
            // return.
            title = box->windowTitle();
            width = box->width();
            icon = box->icon();
            buttons = int(box->buttons().size());
            box->defaultButton()->click();
        });
    }
};

TEST_F(WidgetPlatformServicesTest, MessageBoxesHonourTheStyleNumber) {
    struct Case {
        int style;
        QMessageBox::Icon icon;
        int buttons;
        int answer;
    };
    // Adding 256 makes the second button the default and 512 the third. The answer shows which one
    // was clicked: No of Yes/No, Cancel of Yes/No/Cancel, Retry of Abort/Retry/Ignore.
    const Case cases[] = {
        {MsgBox::YesNo + MsgBox::Question + 256, QMessageBox::Question, 2, MsgBox::No},
        {MsgBox::OkOnly + MsgBox::Critical, QMessageBox::Critical, 1, MsgBox::Ok},
        {MsgBox::YesNoCancel + MsgBox::Exclamation + 512, QMessageBox::Warning, 3, MsgBox::Cancel},
        {MsgBox::AbortRetryIgnore + MsgBox::Information + 256, QMessageBox::Information, 3,
         MsgBox::Retry},
    };
    for (const Case& c : cases) {
        Answerer answerer;
        answerer.arm();
        EXPECT_EQ(PlatformServices::current().messageBox("prompt", c.style, "Oops!"), c.answer)
            << c.style;
        EXPECT_EQ(answerer.title, "Oops!");
        EXPECT_EQ(answerer.icon, c.icon);
        EXPECT_EQ(answerer.buttons, c.buttons);
    }
}

TEST_F(WidgetPlatformServicesTest, AMessageBoxIsWideEnoughForItsWholeCaption) {
    // A window manager draws the caption in a bold face beside the window icon and three
    // buttons: a box as narrow as its text would show "Cop...eted".
    for (const QString& caption :
         {QStringLiteral("Copy Completed"), QStringLiteral("A much longer caption of a message")}) {
        Answerer answerer;
        answerer.arm();
        PlatformServices::current().messageBox("Done", MsgBox::OkOnly, caption);
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const int text = QFontMetrics(bold).horizontalAdvance(caption);
        // The icon and the three buttons are reckoned at 24 pixels each, so the box must be at
        // least 96 pixels wider than the bold caption.
        EXPECT_GE(answerer.width, text + 4 * 24) << caption.toStdString();
    }
}

TEST_F(WidgetPlatformServicesTest, DoEventsRunsPendingEvents) {
    bool ran = false;
    // A zero timer fires only when events are processed, so the flag can be set only from within
    // doEvents.
    QTimer::singleShot(0, [&] { ran = true; });
    PlatformServices::current().doEvents();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace korvane
