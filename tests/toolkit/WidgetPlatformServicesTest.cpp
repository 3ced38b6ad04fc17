#include "toolkit/WidgetPlatformServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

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
    void arm() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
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

TEST_F(WidgetPlatformServicesTest, DoEventsRunsPendingEvents) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    PlatformServices::current().doEvents();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace korvane
